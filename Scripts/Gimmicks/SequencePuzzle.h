#pragma once
// Buttons pressed in order. Presses are judged in blocks of the answer's length: the owner
// checks after every press, and a full block that is not the answer is thrown away.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class SequencePuzzle : public engine::Component {
public:
    std::vector<std::int32_t> userInputs;         // presses since the last reset; owner creates it empty
    std::vector<std::int32_t> collectAnswer;      // the sequence; owner
    std::int32_t numberOfUserInputs = 0;          // block length (the answer's length); owner
    engine::ObjectRef face;                       // scene data: the buttons' panel, what shakes on a wrong block
    std::vector<engine::ObjectRef> progressDots;  // scene data: one per press of a block, lit as it is made

    // Whether the presses so far make a whole block, which the next CheckClear judges.
    bool BlockComplete() const { return static_cast<std::int64_t>(userInputs.size()) == numberOfUserInputs; }
    // What shakes when a whole block was wrong: the face, or the puzzle's own object.
    engine::GameObject* Face() { return face ? face.Get() : &gameObject(); }

    // Records one press of button pos.
    void OnClick(int pos);
    // False while a block is incomplete (presses kept); a wrong full block is dropped.
    bool CheckClear();
    // OnClick, then CheckClear, as each lock's button does it: true once the presses make the
    // answer; a whole block that is wrong also shakes the face.
    bool Press(int pos);
    void ResetInput();

private:
    // Lights as many dots as there are presses in the block so far.
    void ShowProgress();
};

}  // namespace game

#pragma once
// Buttons pressed in order. Presses are judged in blocks of the answer's length: the owner
// checks after every press, and a full block that is not the answer is thrown away.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class SequencePuzzle : public engine::Component {
public:
    std::vector<std::int32_t> userInputs;     // presses since the last reset; owner creates it empty
    std::vector<std::int32_t> collectAnswer;  // the sequence; owner
    std::int32_t numberOfUserInputs = 0;      // block length (the answer's length); owner

    // Records one press of button pos.
    void OnClick(int pos);
    // False while a block is incomplete (presses kept); a wrong full block is dropped.
    bool CheckClear();
    void ResetInput();
};

}  // namespace game

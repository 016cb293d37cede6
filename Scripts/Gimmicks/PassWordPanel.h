#pragma once
// A row of letter wheels compared with a word. Every wheel turns through the same alphabet;
// the owner sets the word and the alphabet and creates one index per wheel.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class PassWordPanel : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> wordTexts;  // scene data: one label per wheel
    std::vector<std::int32_t> numbers;                 // each wheel's index into words; owner
    std::string collectAnswers;                        // the word, one character per wheel; owner
    std::string words;                                 // the wheel alphabet; owner

    // Tap handler of wheel pos (bound per wheel in the scene data).
    void OnClick(int pos);
    // Whether the labels spell the word. Reads the labels (not numbers), so a wheel not yet
    // turned is compared by the text the scene gave it. Changes nothing.
    bool CheckClear() const;

    // The owner's set-up: the word, the alphabet and every wheel at index 0.
    void Setup(std::string answer, std::string alphabet);
};

}  // namespace game

/*
 * Turns letter wheels and compares their labels with a word. A tap advances the wheel's index in
 * numbers and writes the letter at that index to its label; CheckClear then reads the labels
 * alone. Setup has to run once wordTexts is filled, as it takes the number of wheels from there.
 */
#include "Scripts/Gimmicks/PassWordPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {

void PassWordPanel::OnClick(int pos) {
    const auto index = static_cast<std::size_t>(pos);
    if (pos < 0 || index >= numbers.size() || words.empty()) {
        logger().ErrorF("PassWordPanel: wheel {} has no place (numbers has {}, alphabet \"{}\")", pos, numbers.size(),
                        words);
        return;
    }
    const auto count = static_cast<std::int32_t>(words.size());
    numbers[index] = (numbers[index] + 1) % count;
    // The remainder keeps the sign of a negative start index: with 26 letters, -5 becomes -4 and
    // then 22, while 25 wraps to 0.
    if (numbers[index] < 0) numbers[index] += count;
    if (index < wordTexts.size() && wordTexts[index])
        wordTexts[index]->text = std::string(1, words[static_cast<std::size_t>(numbers[index])]);
}

bool PassWordPanel::CheckClear() const {
    for (std::size_t i = 0; i < collectAnswers.size(); ++i) {
        if (i >= wordTexts.size() || !wordTexts[i]) return false;
        if (wordTexts[i]->text != std::string(1, collectAnswers[i])) return false;
    }
    return true;
}

void PassWordPanel::Setup(std::string answer, std::string alphabet) {
    collectAnswers = std::move(answer);
    words = std::move(alphabet);
    // The labels are not rewritten here, so the first tap takes a wheel from index 0 to words[1].
    numbers.assign(wordTexts.size(), 0);
}

ENGINE_REGISTRATION(PassWordPanel, registry) {
    registry.Register<PassWordPanel>("PassWordPanel")
        .Field("wordTexts", &PassWordPanel::wordTexts)
        .Field("numbers", &PassWordPanel::numbers)
        .Field("collectAnswers", &PassWordPanel::collectAnswers)
        .Field("words", &PassWordPanel::words)
        .Handler("OnClick", &PassWordPanel::OnClick);
}

}  // namespace game

/*
 * Collects button presses and judges them when a whole block is in. Press is the full path for a
 * lock's button: it records, checks and shakes the face on a wrong block. Every change to
 * userInputs made here ends in ShowProgress, so the dots follow the presses.
 */
#include "Scripts/Gimmicks/SequencePuzzle.h"

#include "Scripts/Feedback/TapFeedback.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {

void SequencePuzzle::OnClick(int pos) {
    userInputs.push_back(pos);
    ShowProgress();
}

bool SequencePuzzle::CheckClear() {
    if (!BlockComplete()) return false;
    for (std::size_t i = 0; i < userInputs.size(); ++i) {
        if (i >= collectAnswer.size() || userInputs[i] != collectAnswer[i]) {
            ResetInput();
            return false;
        }
    }
    return true;
}

bool SequencePuzzle::Press(int pos) {
    OnClick(pos);
    // Must be read before CheckClear, which empties a wrong block. With a length of 4, a wrong
    // fourth press leaves 0 presses, and BlockComplete would then say false and skip the shake.
    const bool wholeBlock = BlockComplete();
    if (CheckClear()) return true;
    if (wholeBlock) ShowWrongAnswer(Face());
    return false;
}

void SequencePuzzle::ResetInput() {
    userInputs.clear();
    engine::Log::Info("UserInputs Reset");
    ShowProgress();
}

void SequencePuzzle::ShowProgress() {
    // Dots past the count are switched off too, so after a reset none stays lit.
    for (std::size_t i = 0; i < progressDots.size(); ++i)
        if (progressDots[i]) progressDots[i]->SetActive(i < userInputs.size());
}

ENGINE_REGISTRATION(SequencePuzzle, registry) {
    registry.Register<SequencePuzzle>("SequencePuzzle")
        .Field("userInputs", &SequencePuzzle::userInputs)
        .Field("collectAnswer", &SequencePuzzle::collectAnswer)
        .Field("numberOfUserInputs", &SequencePuzzle::numberOfUserInputs)
        .Field("face", &SequencePuzzle::face)
        .Field("progressDots", &SequencePuzzle::progressDots)
        .Handler("OnClick", &SequencePuzzle::OnClick)
        .Handler("ResetInput", &SequencePuzzle::ResetInput);
}

}  // namespace game

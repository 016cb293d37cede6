#include "Scripts/Gimmicks/PictureMatchingPanel.h"

#include "engine/core/Log.h"

namespace game {

void PictureMatchingPanel::Start() {
    if (showAnswer_) {
        ShowAnswer();
        return;
    }
    for (const engine::ObjectRef& picture : pictures)
        if (picture) picture->SetActive(false);
}

void PictureMatchingPanel::ShowAnswer() {
    showAnswer_ = true;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i]) pictures[i]->SetActive(i < collectAnswer.size() && collectAnswer[i]);
}

void PictureMatchingPanel::ChangeActive(int pos) {
    const auto index = static_cast<std::size_t>(pos);
    if (pos < 0 || index >= pictures.size() || !pictures[index]) {
        engine::Log::ErrorF("PictureMatchingPanel: no picture {} (pictures has {})", pos, pictures.size());
        return;
    }
    engine::GameObject& picture = *pictures[index];
    picture.SetActive(!picture.activeSelf());
}

bool PictureMatchingPanel::CheckClear() const {
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const bool shown = pictures[i] && pictures[i]->activeSelf();
        // A picture the answer does not mention is meant to stay hidden.
        const bool wanted = i < collectAnswer.size() && collectAnswer[i];
        if (shown != wanted) return false;
    }
    return true;
}

}  // namespace game

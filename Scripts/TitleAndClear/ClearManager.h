#pragma once
// The clear scene: the clear music and the exit sound, then quit or back to the title,
// each after a question.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class ClearManager : public engine::Component {
public:
    engine::ObjectRef whitePanel;
    engine::ObjectRef WhiteCanvas;
    engine::Ref<engine::Image> image;
    float alpha = 0.0f;
    static constexpr const char* TITLESCENE = "TitleScene";

    static constexpr const char* kExitQuestionEn = "Do you want to exit the game?";
    static constexpr const char* kExitQuestionJa = "ゲームを終了しますか?";
    static constexpr const char* kBackToTitleQuestionEn = "Do you want to go back to the title?";
    static constexpr const char* kBackToTitleQuestionJa = "タイトル画面に戻りますか?";

    void Start() override;

    void OnExitButton();
    void OnBackToTitleButton();

private:
    void ExitGame();
    void BackToTitle();
    void WhiteOut();
};

}  // namespace game

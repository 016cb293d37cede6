#pragma once
// The game scene's ways out: back to the title (after asking) and on to the clear scene.
// Both take the banner down, fade the screen to white and load the next scene.

#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class GameManager : public engine::Component {
public:
    engine::ObjectRef whitePanel;
    engine::ObjectRef whiteCanvas;
    engine::Ref<engine::Image> image;
    static constexpr const char* TITLE = "TitleScene";
    static constexpr const char* CLEAR = "ClearScene";
    float alpha = 0.0f;

    static constexpr const char* kBackToTitleQuestionEn = "Do you want to go back to the title?";
    static constexpr const char* kBackToTitleQuestionJa = "タイトル画面に戻りますか?";

    void Start() override;

    void onBackToTitleButton();
    void inComfirmationYesButton();
    void Clear();

private:
    // Scene names are taken by value: the routines outlive their callers' arguments.
    engine::Routine DestroyBannerViewAndWhiteOut(std::string scene);
    engine::Routine WhiteOut(std::string scene);
};

}  // namespace game

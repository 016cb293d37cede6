#pragma once
// The title scene: new game (asking first when a save would be lost), continue, and the
// privacy page; starting fades the screen to white and loads the game scene.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class TitleManager : public engine::Component {
public:
    engine::ObjectRef continueButton;
    engine::ObjectRef whitePanel;
    engine::ObjectRef WhiteCanvas;
    engine::Ref<engine::Image> image;
    static constexpr const char* GAME = "GameScene";
    float alpha = 0.0f;
    bool hasSaveData = false;

    static constexpr const char* kNewGameQuestionEn =
        "Do you want to destroy your save data and play from the beginning?";
    static constexpr const char* kNewGameQuestionJa = "セーブデータを消して最初から始めますか?";
    static constexpr const char* kExternalSiteQuestionEn = "Are you sure you want to connect to an external site?";
    static constexpr const char* kExternalSiteQuestionJa = "外部サイトに移動しますがよろしいですか?";

    void Start() override;

    void OnStartButton();
    void OnContinueButton();
    void OnPrivacyButton();
    void onButtonYes();
    void StartupProcess();

private:
    void OnExternalSiteButtonYes();
    void WhiteOut();
};

}  // namespace game

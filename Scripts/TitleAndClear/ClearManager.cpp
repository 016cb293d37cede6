/*
 * Plays the clear scene's sounds, asks before leaving, and either quits or fades to white and
 * loads the title. Both buttons give Comfirmation an action that leads back to a private method
 * here, so neither quitting nor fading begins until that action runs. Start has to come before the
 * fade, because it finds the image that WhiteOut colours; alpha carries the progress from one
 * WhiteOut call to the next.
 */
#include "Scripts/TitleAndClear/ClearManager.h"

#include <functional>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Comfirmation/Comfirmation.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"

namespace game {

void ClearManager::Start() {
    if (AudioManager::instance != nullptr) {
        AudioManager::instance->PlayBGM(AudioManager::BGM::Clear);
        AudioManager::instance->PlaySE(AudioManager::SE::Exit);
    } else {
        logger().Error("ClearManager: no AudioManager in the scene");
    }
    // Kept so that a fade step needs no new lookup. Without a panel, image stays empty.
    if (whitePanel) image = engine::Ref<engine::Image>(whitePanel->GetComponent<engine::Image>());
    if (WhiteCanvas) WhiteCanvas->SetActive(false);
}

void ClearManager::OnExitButton() {
    if (Comfirmation::instance == nullptr) {
        logger().Error("ClearManager: no Comfirmation in the scene");
        return;
    }
    Comfirmation::instance->OpenMenu(kExitQuestionEn, kExitQuestionJa);
    // The action runs later, so it holds a Ref and tests it before the call.
    Comfirmation::instance->AddYesAction([self = engine::Ref<ClearManager>(this)] {
        if (self) self->ExitGame();
    });
}

void ClearManager::ExitGame() {
    if (Comfirmation::instance != nullptr) Comfirmation::instance->CloseMenu();
    runtime().services().GetPlatform().Quit();
}

void ClearManager::OnBackToTitleButton() {
    if (Comfirmation::instance == nullptr) {
        logger().Error("ClearManager: no Comfirmation in the scene");
        return;
    }
    Comfirmation::instance->OpenMenu(kBackToTitleQuestionEn, kBackToTitleQuestionJa);
    Comfirmation::instance->AddYesAction([self = engine::Ref<ClearManager>(this)] {
        if (self) self->BackToTitle();
    });
}

void ClearManager::BackToTitle() {
    if (Comfirmation::instance != nullptr) Comfirmation::instance->CloseMenu();
    if (WhiteCanvas) WhiteCanvas->SetActive(true);
    WhiteOut();
}

// The title's fade: raise at once, then again every 0.03 s; the 52nd call loads the title.
void ClearManager::WhiteOut() {
    // alpha rises even when image is empty, so the title still loads without a visible fade.
    if (alpha <= 1.0f) {
        alpha += 0.02f;
        if (image) image->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        Invoke([this] { WhiteOut(); }, 0.03);
        return;
    }
    runtime().LoadScene(TITLESCENE);
}

ENGINE_REGISTRATION(ClearManager, registry) {
    registry.Register<ClearManager>("ClearManager")
        .Field("whitePanel", &ClearManager::whitePanel)
        .Field("WhiteCanvas", &ClearManager::WhiteCanvas)
        .Handler("OnExitButton", &ClearManager::OnExitButton)
        .Handler("OnBackToTitleButton", &ClearManager::OnBackToTitleButton);
}

}  // namespace game

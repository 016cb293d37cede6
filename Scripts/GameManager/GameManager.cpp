/*
 * Runs the two exits of the game scene. The title exit first opens the confirmation menu and goes
 * on from its yes action, while Clear leaves at once. Both then take the banner down, switch the
 * white canvas on and start a coroutine that makes the panel's image more opaque step by step
 * before it loads the named scene. The steps share the alpha member, and the image they colour is
 * the one Start looked up.
 */
#include "Scripts/GameManager/GameManager.h"

#include <functional>

#include "Scripts/Ads/GoogleAdsBanner.h"
#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Comfirmation/Comfirmation.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"

namespace game {

namespace {

// A scene without a banner wrapper (or one whose ad never loaded) leaves straight away.
void DestroyBanner() {
    if (GoogleAdsBanner::instance != nullptr) GoogleAdsBanner::instance->DestroyBannerView();
}

}  // namespace

void GameManager::Start() {
    if (AudioManager::instance != nullptr) {
        AudioManager::instance->PlayBGM(AudioManager::BGM::Game);
    } else {
        logger().Error("GameManager: no AudioManager in the scene");
    }
    // Without a panel or its Image the fade still runs its timed steps and loads the scene; it
    // just colours nothing.
    if (whitePanel) image = engine::Ref<engine::Image>(whitePanel->GetComponent<engine::Image>());
    if (whiteCanvas) whiteCanvas->SetActive(false);
}

void GameManager::onBackToTitleButton() {
    if (Comfirmation::instance == nullptr) {
        logger().Error("GameManager: no Comfirmation in the scene");
        return;
    }
    Comfirmation::instance->OpenMenu(kBackToTitleQuestionEn, kBackToTitleQuestionJa);
    // The action holds a Ref to this manager and tests it when yes is pressed, since the menu
    // keeps the action beyond this call.
    Comfirmation::instance->AddYesAction([self = engine::Ref<GameManager>(this)] {
        if (self) self->inComfirmationYesButton();
    });
}

void GameManager::inComfirmationYesButton() {
    DestroyBanner();
    if (whiteCanvas) whiteCanvas->SetActive(true);
    if (Comfirmation::instance != nullptr) Comfirmation::instance->CloseMenu();
    if (AudioManager::instance != nullptr) {
        AudioManager::instance->PlaySE(AudioManager::SE::BackToTitle);
    } else {
        logger().Error("GameManager: no AudioManager in the scene");
    }
    StartCoroutine(DestroyBannerViewAndWhiteOut(TITLE));
}

void GameManager::Clear() {
    DestroyBanner();
    if (whiteCanvas) whiteCanvas->SetActive(true);
    StartCoroutine(DestroyBannerViewAndWhiteOut(CLEAR));
}

engine::Routine GameManager::DestroyBannerViewAndWhiteOut(std::string sceneName) {
    // Both callers have taken the banner down already; this catches one made in between.
    if (GoogleAdsBanner::instance != nullptr && GoogleAdsBanner::instance->_bannerView) {
        GoogleAdsBanner::instance->DestroyBannerView();
    }
    co_await WhiteOut(sceneName);
    co_await engine::WaitOneFrame();
}

// Unlike the title's fade, each step waits before it raises the opacity; the step that
// finds it above 1 (the 52nd) loads the scene.
engine::Routine GameManager::WhiteOut(std::string sceneName) {
    // The 51 steps before the loading one wait 0.03 s each, so the fade lasts about 1.5 s or a
    // little more.
    if (alpha <= 1.0f) {
        co_await engine::WaitForSeconds(0.03);
        alpha += 0.02f;
        if (image) image->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        co_await WhiteOut(sceneName);
        // Each step awaits the next one, so all of them unwind after the load. Without this return
        // every outer step would call LoadScene again.
        co_return;
    }
    runtime().LoadScene(sceneName);
}

ENGINE_REGISTRATION(GameManager, registry) {
    registry.Register<GameManager>("GameManager")
        .Field("whitePanel", &GameManager::whitePanel)
        .Field("whiteCanvas", &GameManager::whiteCanvas)
        .Handler("onBackToTitleButton", &GameManager::onBackToTitleButton)
        .Handler("inComfirmationYesButton", &GameManager::inComfirmationYesButton)
        .Handler("Clear", &GameManager::Clear);
}

}  // namespace game

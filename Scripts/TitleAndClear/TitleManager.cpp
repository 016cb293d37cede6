/*
 * Takes the player from the title buttons to the game scene. A new game creates fresh save data
 * and clears the notebook, while continuing loads the save; both then play the start sound, show
 * the white canvas and enter WhiteOut, which re-schedules itself until alpha passes 1. The save
 * work is therefore requested before the fade starts, well ahead of the scene change. Questions go
 * through Comfirmation, whose yes action comes back to a method here.
 */
#include "Scripts/TitleAndClear/TitleManager.h"

#include <functional>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Comfirmation/Comfirmation.h"
#include "Scripts/GameSettings.h"
#include "Scripts/Notebook/Notebook.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"

namespace game {

namespace {

// The logger is passed in because a free function has no component logger. A missing AudioManager
// costs only the sound: the caller carries on.
void PlayTitleSound(engine::Logger& log, AudioManager::SE se) {
    if (AudioManager::instance == nullptr) {
        log.Error("TitleManager: no AudioManager in the scene");
        return;
    }
    AudioManager::instance->PlaySE(se);
}

// Asked afresh at every use: the file may have appeared or gone since the last look.
bool SaveFileExists(engine::Logger& log) {
    if (SaveManager::instance == nullptr) {
        log.Error("TitleManager: no SaveManager in the scene");
        // With no SaveManager the answer is "no save", so Start hides the continue button and
        // OnStartButton skips its question.
        return false;
    }
    return SaveManager::instance->HasSaveData();
}

}  // namespace

void TitleManager::Start() {
    if (AudioManager::instance != nullptr) {
        AudioManager::instance->PlayBGM(AudioManager::BGM::Title);
    } else {
        logger().Error("TitleManager: no AudioManager in the scene");
    }
    hasSaveData = SaveFileExists(logger());
    logger().Info(hasSaveData ? "True" : "False");
    // The button follows the save state seen at scene start. OnStartButton looks again but leaves
    // the button as it is.
    if (continueButton) continueButton->SetActive(hasSaveData);
    if (whitePanel) image = engine::Ref<engine::Image>(whitePanel->GetComponent<engine::Image>());
    if (WhiteCanvas) WhiteCanvas->SetActive(false);
}

void TitleManager::OnStartButton() {
    // This fresh look decides whether the player is asked before the save is replaced. With a save
    // present but no Comfirmation, the method returns without starting, so the save is not
    // replaced unasked.
    hasSaveData = SaveFileExists(logger());
    if (!hasSaveData) {
        StartupProcess();
        return;
    }
    if (Comfirmation::instance == nullptr) {
        logger().Error("TitleManager: no Comfirmation in the scene");
        return;
    }
    Comfirmation::instance->OpenMenu(kNewGameQuestionEn, kNewGameQuestionJa);
    Comfirmation::instance->AddYesAction([self = engine::Ref<TitleManager>(this)] {
        if (self) self->onButtonYes();
    });
}

void TitleManager::onButtonYes() {
    if (Comfirmation::instance != nullptr) Comfirmation::instance->CloseMenu();
    StartupProcess();
}

void TitleManager::StartupProcess() {
    PlayTitleSound(logger(), AudioManager::SE::GameStart);
    if (SaveManager::instance != nullptr) {
        // New save data and the cleared notebook go together: without a SaveManager neither
        // happens, yet the fade and the scene load still go ahead.
        SaveManager::instance->CreateNewData();
        Notebook::ClearAll(runtime().services());
    } else {
        logger().Error("TitleManager: no SaveManager in the scene");
    }
    if (WhiteCanvas) WhiteCanvas->SetActive(true);
    WhiteOut();
}

void TitleManager::OnContinueButton() {
    // Loading comes before the fade is started. A missing SaveManager is logged but does not keep
    // the game scene from opening.
    if (SaveManager::instance != nullptr) {
        SaveManager::instance->Load();
    } else {
        logger().Error("TitleManager: no SaveManager in the scene");
    }
    PlayTitleSound(logger(), AudioManager::SE::GameStart);
    if (WhiteCanvas) WhiteCanvas->SetActive(true);
    WhiteOut();
}

void TitleManager::OnPrivacyButton() {
    if (Comfirmation::instance == nullptr) {
        logger().Error("TitleManager: no Comfirmation in the scene");
        return;
    }
    Comfirmation::instance->OpenMenu(kExternalSiteQuestionEn, kExternalSiteQuestionJa);
    Comfirmation::instance->AddYesAction([self = engine::Ref<TitleManager>(this)] {
        if (self) self->OnExternalSiteButtonYes();
    });
}

void TitleManager::OnExternalSiteButtonYes() {
    if (Comfirmation::instance != nullptr) Comfirmation::instance->CloseMenu();
    // Reached only through the yes action; no fade starts and no scene is loaded.
    runtime().services().GetPlatform().OpenURL(kPrivacyPolicyUrl);
}

// Raised first, then re-scheduled: the 52nd call (alpha just above 1) loads the game scene.
// Each step is a fresh delayed call rather than a repeating timer, so a scene load that
// destroys this object ends the fade with it.
void TitleManager::WhiteOut() {
    // The 51 raising calls wait 0.03 s each, so the game scene loads about 1.53 s after the fade
    // begins. Changing the step or the delay changes that time.
    if (alpha <= 1.0f) {
        alpha += 0.02f;
        if (image) image->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
        Invoke([this] { WhiteOut(); }, 0.03);
        return;
    }
    runtime().LoadScene(GAME);
}

ENGINE_REGISTRATION(TitleManager, registry) {
    registry.Register<TitleManager>("TitleManager")
        .Field("continueButton", &TitleManager::continueButton)
        .Field("whitePanel", &TitleManager::whitePanel)
        .Field("WhiteCanvas", &TitleManager::WhiteCanvas)
        .Handler("OnStartButton", &TitleManager::OnStartButton)
        .Handler("OnContinueButton", &TitleManager::OnContinueButton)
        .Handler("OnPrivacyButton", &TitleManager::OnPrivacyButton)
        .Handler("onButtonYes", &TitleManager::onButtonYes)
        .Handler("StartupProcess", &TitleManager::StartupProcess);
}

}  // namespace game

/*
 * Registers the title and clear components with a registry the caller passes in. The same names,
 * fields and handlers stand in the ENGINE_REGISTRATION blocks beside the classes, so a change to
 * one list has to be made in the other to keep them alike.
 */
#include "Scripts/TitleAndClear/ClearManager.h"
#include "Scripts/TitleAndClear/SceneChanger.h"
#include "Scripts/TitleAndClear/TitleManager.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterTitleAndClearComponents(engine::Registry& registry) {
    // StartupProcess is bindable too, so a button wired straight to it starts a new game without
    // the question that OnStartButton asks.
    registry.Register<TitleManager>("TitleManager")
        .Field("continueButton", &TitleManager::continueButton)
        .Field("whitePanel", &TitleManager::whitePanel)
        .Field("WhiteCanvas", &TitleManager::WhiteCanvas)
        .Handler("OnStartButton", &TitleManager::OnStartButton)
        .Handler("OnContinueButton", &TitleManager::OnContinueButton)
        .Handler("OnPrivacyButton", &TitleManager::OnPrivacyButton)
        .Handler("onButtonYes", &TitleManager::onButtonYes)
        .Handler("StartupProcess", &TitleManager::StartupProcess);

    registry.Register<ClearManager>("ClearManager")
        .Field("whitePanel", &ClearManager::whitePanel)
        .Field("WhiteCanvas", &ClearManager::WhiteCanvas)
        .Handler("OnExitButton", &ClearManager::OnExitButton)
        .Handler("OnBackToTitleButton", &ClearManager::OnBackToTitleButton);

    registry.Register<SceneChanger>("SceneChanger")
        .Handler("ToTitleScene", &SceneChanger::ToTitleScene)
        .Handler("ToGameScene", &SceneChanger::ToGameScene)
        .Handler("ToClearScene", &SceneChanger::ToClearScene);
}

}  // namespace game

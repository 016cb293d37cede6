/*
 * Binds GameManager's two scene objects and three handlers to their scene-data names; image is not
 * among them because Start takes it from whitePanel.
 */
#include "Scripts/GameManager/GameManager.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterGameManagerComponents(engine::Registry& registry) {
    registry.Register<GameManager>("GameManager")
        .Field("whitePanel", &GameManager::whitePanel)
        .Field("whiteCanvas", &GameManager::whiteCanvas)
        .Handler("onBackToTitleButton", &GameManager::onBackToTitleButton)
        .Handler("inComfirmationYesButton", &GameManager::inComfirmationYesButton)
        .Handler("Clear", &GameManager::Clear);
}

}  // namespace game

/*
 * Registers SaveManager by name with its two handlers that take no argument; the flag setters are
 * not registered.
 */
#include "Scripts/SaveManager/SaveManager.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterSaveManagerComponents(engine::Registry& registry) {

    registry.Register<SaveManager>("SaveManager")
        .Handler("Load", &SaveManager::Load)
        .Handler("CreateNewData", &SaveManager::CreateNewData);
}

}  // namespace game

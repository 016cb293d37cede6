#include "Scripts/SaveManager/SaveManager.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterSaveManagerComponents(engine::Registry& registry) {
    const auto& flags = SaveManager::GimmickFlagNames();
    engine::RegisterEnum<SaveManager::GimmickFlag>(std::vector<std::string>(flags.begin(), flags.end()));

    registry.Register<SaveManager>("SaveManager")
        .Handler("Load", &SaveManager::Load)
        .Handler("CreateNewData", &SaveManager::CreateNewData);
}

}  // namespace game

#include "engine/scene/Registry.h"

namespace game {

// Each group of room objects registers its classes in its own Register<Group>Objects.cpp.
void RegisterClosetObjects(engine::Registry& registry);
void RegisterDeskAndTeaObjects(engine::Registry& registry);
void RegisterTableAndAlcoveObjects(engine::Registry& registry);
void RegisterGardenAndDoorsObjects(engine::Registry& registry);
void RegisterChestPictureAndPianoObjects(engine::Registry& registry);

void RegisterZoomObjectsComponents(engine::Registry& registry) {
    RegisterClosetObjects(registry);
    RegisterDeskAndTeaObjects(registry);
    RegisterTableAndAlcoveObjects(registry);
    RegisterGardenAndDoorsObjects(registry);
    RegisterChestPictureAndPianoObjects(registry);
}

}  // namespace game

#include "engine/scene/Registry.h"

namespace game {

// The room objects of the side chest, magazine, picture frame and piano.
void RegisterChestPictureAndPianoObjects(engine::Registry& registry) {
    (void)registry;
}

}  // namespace game

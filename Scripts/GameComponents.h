#pragma once

namespace engine {
class Registry;
}

namespace game {

// Registers every controller class of the game so scene files can fill their fields and bind
// taps, clicks and signals to their handlers: each class's ENGINE_REGISTRATION block, listed
// by the build (engine/scene/Registration.h). Enumeration fields read their names from the
// enumeration's own list (engine/core/EnumTable.h).
void RegisterGameComponents(engine::Registry& registry);

}  // namespace game

#pragma once

namespace engine {
class Registry;
}

namespace game {

// Registers every controller class of the game (and its enumerations) so scene files can
// fill their fields and bind taps, clicks and signals to their handlers.
void RegisterGameComponents(engine::Registry& registry);

}  // namespace game

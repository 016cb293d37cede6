#pragma once

namespace engine {

class Registry;

// Registers the engine's own component types (cameras, colliders, the user-interface
// pieces, audio sources) so scene files can name them.
void RegisterEngineComponents(Registry& registry);

}  // namespace engine

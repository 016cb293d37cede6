#pragma once

namespace engine {

class Registry;

// Registers the engine's own component types, each module's in turn (cameras, colliders,
// the user-interface pieces, audio sources, meshes and lights), so scene files can name them.
void RegisterEngineComponents(Registry& registry);

}  // namespace engine

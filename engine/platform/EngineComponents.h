#pragma once

namespace engine {

class Registry;

// Registers the engine's own component types (cameras, colliders, the user-interface
// pieces, audio sources, meshes and lights) so scene files can name them: each class's
// ENGINE_REGISTRATION block, listed by the build (engine/scene/Registration.h).
void RegisterEngineComponents(Registry& registry);

}  // namespace engine

#pragma once

namespace engine {

class Registry;

// Registers the scene's own component types (cameras) so scene files can name them.
void RegisterSceneComponents(Registry& registry);

}  // namespace engine

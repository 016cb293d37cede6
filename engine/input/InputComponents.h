#pragma once

namespace engine {

class Registry;

// Registers the input components (colliders, press motions) so scene files can name them.
void RegisterInputComponents(Registry& registry);

}  // namespace engine

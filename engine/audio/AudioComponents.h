#pragma once

namespace engine {

class Registry;

// Registers audio sources (and clips by name) so scene files can name them.
void RegisterAudioComponents(Registry& registry);

}  // namespace engine

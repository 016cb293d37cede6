#pragma once
// The clips the game can play, by name. Clips are shared and immutable, so a backend may
// keep playing one after the library has dropped or replaced it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipLibrary {
public:
    // A clip with the same name as one already held replaces it.
    void Add(std::shared_ptr<const AudioClip> clip);
    // nullptr when no clip has that name.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    // Sorted by name.
    std::vector<std::string> Names() const;
    void Clear();

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine

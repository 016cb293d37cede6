/*
 * Keeps shared clips in a map sorted by name; replacing or clearing an entry drops only the
 * library's own reference, so a clip held elsewhere lives on.
 */
#include "engine/audio/ClipLibrary.h"

#include <cassert>
#include <utility>

namespace engine {

void ClipLibrary::Add(std::shared_ptr<const AudioClip> clip) {
    assert(clip && "ClipLibrary::Add: the clip is null; create it with std::make_shared<AudioClip>()");
    // Where assert is compiled out, a null clip is ignored here.
    if (!clip) return;
    std::string name = clip->name;
    clips_.insert_or_assign(std::move(name), std::move(clip));
}

std::shared_ptr<const AudioClip> ClipLibrary::Find(std::string_view name) const {
    const auto found = clips_.find(name);
    return found != clips_.end() ? found->second : nullptr;
}

std::vector<std::string> ClipLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) names.push_back(name);
    return names;
}

void ClipLibrary::Clear() { clips_.clear(); }

}  // namespace engine

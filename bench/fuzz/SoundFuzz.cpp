// The sound recipe reader: a recipe file's clips read (instruments, layers, tracks in the
// note notation), and the short ones synthesised, as a start makes them. Bad recipes are
// reported and left out; nothing crashes, and what is made is as long as the recipe says.

#include <string>

#include "bench/fuzz/FuzzSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRecipeLoader.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

namespace {
// Longer clips are read but not synthesised: a second of sound costs milliseconds.
constexpr std::size_t kMaxFramesMade = 4000;
constexpr std::size_t kMaxLayersMade = 16;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Logger log;
    const engine::ClipRecipeFile file = engine::ParseClipRecipes(log, fuzz::Text(data, size), "fuzz.json");
    for (const engine::ClipRecipe& recipe : file.recipes) {
        const std::size_t frames = engine::ClipFrames(recipe);
        if (frames > kMaxFramesMade || recipe.layers.size() > kMaxLayersMade) continue;
        const engine::AudioClip clip = engine::RenderClip(recipe);
        fuzz::Check(clip.samples.size() == frames * static_cast<std::size_t>(clip.channels),
                    "a clip is not as long as its recipe says");
    }
    return 0;
}

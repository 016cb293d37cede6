// The drawing parser and rasteriser: a drawing file split into its drawings, each parsed
// (size, slices, operations) and rasterised, as the renderer asks for them. Pictures are
// rasterised small (at most 40 x 40 pixels, scaled to fit) so that an input costs little;
// every operation still runs.

#include <algorithm>
#include <string>

#include "bench/fuzz/FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemFonts.h"
#include "engine/render/DrawingLibrary.h"

// Texts in drawings are laid out in the game's font, as in the game.
std::shared_ptr<const engine::Font> GameFont() {
    static const std::shared_ptr<const engine::Font> font = [] {
        engine::Logger log;
        return engine::Font::LoadGameFont(log, engine::SystemFontPaths(log));
    }();
    return font;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    GameFont();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Logger log;
    engine::DrawingLibrary library(log);
    library.SetFont(GameFont());
    library.LoadText(fuzz::Text(data, size), "fuzz.json");
    library.CheckAll();
    for (const std::string& name : library.Names()) {
        const engine::DrawingInfo* info = library.Find(name);
        if (!info) continue;
        const glm::ivec2 pixels = glm::clamp(info->pixels, glm::ivec2(1), glm::ivec2(40));
        // One request at a time: a single small job is drawn on this thread.
        const auto images = library.RenderMany({{name, pixels}});
        fuzz::Check(images.size() == 1 && images.front() && images.front()->width == pixels.x &&
                        images.front()->height == pixels.y,
                    "a drawing the library has did not rasterise at the size asked");
    }
    return 0;
}

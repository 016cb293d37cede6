#pragma once
// The font texts are laid out in under test: the machine's fonts, as the game finds them;
// under node, where nothing is looked up, the file the web page's font is cut from.

#include "engine/platform/SystemFonts.h"
#include "engine/render/Font.h"

namespace game::testing {

inline engine::FontPaths TestFontPaths([[maybe_unused]] engine::Logger& log) {
#if defined(__EMSCRIPTEN__)
    engine::FontPaths paths;
    paths.path = TATAMI_TEST_FONT;
    return paths;
#else
    return engine::SystemFontPaths(log);
#endif
}

}  // namespace game::testing

#pragma once
// The fonts on the machine for the game's texts. The game's own font is IPA P Gothic
// (English and Japanese in one proportional design); when it is missing another font stands
// in, one with Japanese if there is one. On the desktop they are found through fontconfig;
// the web page brings its own font (a subset made when the page is built) and asks nothing.

#include <string>
#include <vector>

#include "engine/render/Font.h"

namespace engine {

class Logger;

struct SystemFonts {
    std::string gameFont;                // IPA P Gothic's file, empty when it is not installed
    std::vector<std::string> fallbacks;  // other font files, best first (Japanese before Latin only)
};

// Font files stb_truetype reads (TrueType, OpenType, collections); a collection is used
// by its first face. Empty on the web.
SystemFonts FindSystemFonts(Logger& log);

// Where the game's font is found among the machine's fonts, the files mapped rather than
// read. Logs when IPA P Gothic is not installed. Nothing on the web.
FontPaths SystemFontPaths(Logger& log);

}  // namespace engine

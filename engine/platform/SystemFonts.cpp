/*
 * Lists the machine's font files through fontconfig and packs them for the text renderer.
 * FindSystemFonts walks the sorted matches, filters them and splits them into the game font and
 * its fallbacks; SystemFontPaths logs a missing game font and adds a loader that maps a file when
 * it is called. Under Emscripten the search is compiled out and the result is empty.
 */
#include "engine/platform/SystemFonts.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/Log.h"
#include "engine/platform/MappedFile.h"
#include "engine/render/Font.h"

namespace engine {
#if !defined(__EMSCRIPTEN__)
namespace {

constexpr std::string_view kGameFontFamily = "IPAPGothic";
// Enough to find one that loads; fontconfig sorts every font on the machine.
constexpr std::size_t kMaxFallbacks = 16;

// Goes by the extension alone, ignoring case: "A.TTF" passes, "a.pcf.gz" does not, since only the
// part after the last dot counts.
bool IsReadableFontFile(std::string_view path) {
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string extension(path.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "ttf" || extension == "otf" || extension == "ttc";
}

}  // namespace
#endif

SystemFonts FindSystemFonts([[maybe_unused]] Logger& log) {
    SystemFonts found;
#if !defined(__EMSCRIPTEN__)
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) {
        log.Error("fontconfig could not be set up: no fonts are found on this machine");
        return found;
    }
    // Sorted nearest first: the family, then the fonts that cover Japanese, then the rest.
    const std::string query = std::string(kGameFontFamily) + ":lang=ja";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
    FcFontSet* sorted = nullptr;
    if (pattern) {
        // Both substitutions have to run before the sort: they apply the configured rules and fill
        // in the defaults that matching relies on.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultMatch;
        // FcFalse turns trimming off, so fonts that add no new characters stay in the list.
        sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    }
    std::set<std::string> seen;
    for (int i = 0; sorted && i < sorted->nfont && found.fallbacks.size() < kMaxFallbacks; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        // Only a file's first face is taken; a pattern without an index counts as face 0.
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch && index != 0) continue;
        const std::string path(reinterpret_cast<const char*>(file));
        if (!IsReadableFontFile(path) || !seen.insert(path).second) continue;
        bool isGameFont = false;
        FcChar8* family = nullptr;
        // A font can carry several family names, so they are compared in turn until the lookup
        // runs out.
        for (int f = 0; FcPatternGetString(font, FC_FAMILY, f, &family) == FcResultMatch; ++f)
            isGameFont = isGameFont || std::string_view(reinterpret_cast<const char*>(family)) == kGameFontFamily;
        // The first match becomes the game font; a further file of that family joins the
        // fallbacks.
        if (isGameFont && found.gameFont.empty())
            found.gameFont = path;
        else
            found.fallbacks.push_back(path);
    }
    if (sorted) FcFontSetDestroy(sorted);
    if (pattern) FcPatternDestroy(pattern);
    FcConfigDestroy(config);
#endif
    return found;
}

FontPaths SystemFontPaths(Logger& log) {
    SystemFonts fonts = FindSystemFonts(log);
    if (fonts.gameFont.empty()) {
        if (fonts.fallbacks.empty())
            log.Error("IPA P Gothic is not installed (Debian: fonts-ipafont-gothic) and no other font is found");
        else
            log.ErrorF("IPA P Gothic is not installed (Debian: fonts-ipafont-gothic); texts use {}",
                       fonts.fallbacks.front());
    }
    FontPaths paths;
    paths.path = std::move(fonts.gameFont);
    paths.fallbacks = std::move(fonts.fallbacks);
    paths.loader = [](const std::string& path) -> std::shared_ptr<const Font> {
        std::shared_ptr<const MappedFile> file = MappedFile::Open(path);
        if (!file) return nullptr;
        // Read before the move below: arguments are evaluated in no fixed order, so file could
        // already be empty by then.
        const unsigned char* data = file->data();
        const std::size_t size = file->size();
        return Font::FromMemory(std::move(file), data, size, path);
    };
    return paths;
}

}  // namespace engine

#pragma once
// A TrueType/OpenType font (stb_truetype): glyph lookup, metrics and outlines. Sizes are
// em sizes in pixels (stbtt_ScaleForMappingEmToPixels), so a size means the same in every
// font. The game's font is IPA P Gothic, which has English and Japanese in one
// proportional design; if it is missing, another font on the machine stands in.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/VectorPath.h"

namespace engine {

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    glm::ivec2 offset{0};                // its top-left from the pen position on the baseline
    std::vector<std::uint8_t> coverage;  // width * height, row by row
};

class Font;
class Logger;

// How a font file is opened: Font::Load unless the host gives another way (the platform
// maps the files rather than reading them).
using FontLoader = std::function<std::shared_ptr<const Font>(const std::string& path)>;

// Where the game's font is looked for, given by the host: the platform's font lookup on the
// desktop (SystemFonts.h), the page's own font on the web. Its own first, then the others in
// order.
struct FontPaths {
    std::string path;
    std::vector<std::string> fallbacks;
    FontLoader loader;
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // nullptr when the file cannot be read or is not a font; nothing is logged.
    static std::shared_ptr<const Font> Load(const std::string& path);
    static std::shared_ptr<const Font> FromBytes(std::string bytes, std::string name);
    // Bytes that lie elsewhere (a mapped file): owner keeps them alive as long as the font.
    static std::shared_ptr<const Font> FromMemory(std::shared_ptr<const void> owner, const unsigned char* data,
                                                  std::size_t size, std::string name);

    // The game's font from paths.path; if that fails, one error line and the first of the
    // fallbacks that loads. nullptr, with one error line, when no font is found at all (texts
    // then draw nothing). The content library loads it once for its runtime.
    static std::shared_ptr<const Font> LoadGameFont(Logger& log, const FontPaths& paths);

    const std::string& name() const { return name_; }
    // A number no other font loaded in this process has (for caches).
    int id() const { return id_; }

    // 0 (the font's "missing" glyph) when the font has none for the character.
    int GlyphIndex(char32_t codepoint) const;
    float Scale(float emPixels) const;
    // Above and below the baseline (both positive) and the extra gap between lines.
    float Ascent(float emPixels) const;
    float Descent(float emPixels) const;
    float LineGap(float emPixels) const;
    float Advance(int glyph, float emPixels) const;
    float Kerning(int left, int right, float emPixels) const;

    // The glyph's outline with its pen position at pen (y down).
    Path GlyphOutline(int glyph, float emPixels, glm::vec2 pen) const;
    // Its antialiased coverage at that size, the pen on a pixel corner.
    GlyphBitmap RasteriseGlyph(int glyph, float emPixels) const;

private:
    struct Info;
    Font();
    static std::shared_ptr<const Font> FromData(std::shared_ptr<Font> font, std::string name);
    // The font file: bytes_ when it came as bytes, else memory owner_ keeps (a mapping of
    // the file: a CJK font is megabytes, of which a game touches the few glyphs it shows).
    std::string bytes_;
    std::shared_ptr<const void> owner_;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::string name_;
    std::unique_ptr<Info> info_;
    int id_ = 0;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
    // Drawings are rasterised on several threads at once, all asking for glyphs.
    mutable std::mutex glyphsMutex_;
    mutable std::unordered_map<char32_t, int> glyphs_;
};

}  // namespace engine

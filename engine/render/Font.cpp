/*
 * Opens font data with stb_truetype and turns its tables into glyph indices, pixel metrics,
 * outlines and coverage bitmaps. FromBytes and FromMemory differ in who keeps the bytes; both hand
 * a half-built Font to FromData, which parses it or returns nullptr. stb_truetype keeps a pointer
 * into the bytes rather than a copy, so they must stay in place for the font's whole life. After
 * loading, only the glyph index cache changes, under its mutex. Measures and shapes go through
 * Scale, which keeps text layout and rasterised glyphs at one size.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <optional>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Rasteriser.h"

namespace engine {

struct Font::Info {
    stbtt_fontinfo font{};
};

namespace {

// Ids start at 1. The constructor takes one before the data is checked, so a font that fails to
// load leaves a gap.
int NextFontId() {
    static int next = 0;
    return ++next;
}

}  // namespace

Font::Font() : info_(std::make_unique<Info>()), id_(NextFontId()) {}
// Defined here because unique_ptr can only delete Info where the type is complete.
Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::string& path) {
    std::optional<std::string> bytes = ReadTextFile(path);
    if (!bytes) return nullptr;
    return FromBytes(std::move(*bytes), path);
}

std::shared_ptr<const Font> Font::FromMemory(std::shared_ptr<const void> owner, const unsigned char* data,
                                             std::size_t size, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->owner_ = std::move(owner);
    font->data_ = data;
    font->size_ = size;
    return FromData(std::move(font), std::move(name));
}

std::shared_ptr<const Font> Font::FromBytes(std::string bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    font->bytes_ = std::move(bytes);
    // Taken after the move: a short string's characters lie inside the string object, so a pointer
    // into the argument would not follow them.
    font->data_ = reinterpret_cast<const unsigned char*>(font->bytes_.data());
    font->size_ = font->bytes_.size();
    return FromData(std::move(font), std::move(name));
}

std::shared_ptr<const Font> Font::FromData(std::shared_ptr<Font> font, std::string name) {
    font->name_ = std::move(name);
    const unsigned char* data = font->data_;
    // stb_truetype trusts the tables it is pointed at; a file too short to hold even the
    // table directory is turned away before it looks.
    if (font->size_ < 64) return nullptr;
    // In a font collection this is the offset of its first font, in a single font 0, and negative
    // when the data is neither.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || static_cast<std::size_t>(offset) >= font->size_) return nullptr;
    if (!stbtt_InitFont(&font->info_->font, data, offset)) return nullptr;
    stbtt_GetFontVMetrics(&font->info_->font, &font->ascent_, &font->descent_, &font->lineGap_);
    // The descent is normally negative, so this is the full height: 1900 and -500 give 2400.
    if (font->ascent_ - font->descent_ <= 0) return nullptr;
    return font;
}

std::shared_ptr<const Font> Font::LoadGameFont(Logger& log, const FontPaths& paths) {
    auto load = [&paths](const std::string& path) { return paths.loader ? paths.loader(path) : Load(path); };
    if (!paths.path.empty())
        if (std::shared_ptr<const Font> font = load(paths.path)) return font;
    for (const std::string& fallback : paths.fallbacks) {
        // The same path has just failed above.
        if (fallback == paths.path) continue;
        if (std::shared_ptr<const Font> font = load(fallback)) {
            // No path is the host saying the game's font is not there (and it has said so).
            if (!paths.path.empty()) log.ErrorF("cannot read the font {}; using {} instead", paths.path, fallback);
            return font;
        }
    }
    if (paths.path.empty())
        log.Error("no font is set and no other font loads: texts are not drawn");
    else
        log.ErrorF("cannot read the font {} and found no other font: texts are not drawn", paths.path);
    return nullptr;
}

int Font::GlyphIndex(char32_t codepoint) const {
    // Held through the lookup as well, so threads asking for one character search once. A missing
    // character is cached too, as 0.
    const std::lock_guard<std::mutex> lock(glyphsMutex_);
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    const int glyph = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint));
    glyphs_.emplace(codepoint, glyph);
    return glyph;
}

// Pixels per font unit: with 1000 units to the em, 20 pixels give 0.02, and an advance of 500
// units becomes 10 pixels.
float Font::Scale(float emPixels) const { return stbtt_ScaleForMappingEmToPixels(&info_->font, emPixels); }
float Font::Ascent(float emPixels) const { return static_cast<float>(ascent_) * Scale(emPixels); }
float Font::Descent(float emPixels) const { return static_cast<float>(-descent_) * Scale(emPixels); }
float Font::LineGap(float emPixels) const { return static_cast<float>(lineGap_) * Scale(emPixels); }

float Font::Advance(int glyph, float emPixels) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->font, glyph, &advance, &bearing);
    return static_cast<float>(advance) * Scale(emPixels);
}

// An addition to the advance of left, negative when the pair is drawn closer together.
float Font::Kerning(int left, int right, float emPixels) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&info_->font, left, right)) * Scale(emPixels);
}

Path Font::GlyphOutline(int glyph, float emPixels, glm::vec2 pen) const {
    Path path;
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&info_->font, glyph, &vertices);
    const float s = Scale(emPixels);
    // Font units are y up; images are y down.
    auto at = [&](float x, float y) { return pen + glm::vec2(x * s, -y * s); };
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        const glm::vec2 p = at(v.x, v.y);
        switch (v.type) {
            case STBTT_vmove:
                // stb_truetype starts a contour with a move but does not mark its end, so the
                // previous one is closed here and the last one after the loop.
                path.Close();
                path.MoveTo(p);
                break;
            case STBTT_vline:
                path.LineTo(p);
                break;
            case STBTT_vcurve:
                path.QuadTo(at(v.cx, v.cy), p);
                break;
            case STBTT_vcubic:
                path.CubicTo(at(v.cx, v.cy), at(v.cx1, v.cy1), p);
                break;
            default:
                break;
        }
    }
    path.Close();
    // The vertex array is allocated by stb_truetype and belongs to the caller.
    stbtt_FreeShape(&info_->font, vertices);
    return path;
}

GlyphBitmap Font::RasteriseGlyph(int glyph, float emPixels) const {
    GlyphBitmap out;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const float s = Scale(emPixels);
    stbtt_GetGlyphBitmapBox(&info_->font, glyph, s, s, &x0, &y0, &x1, &y1);
    // A glyph without ink, such as a space, gives a 0 x 0 bitmap.
    if (x1 <= x0 || y1 <= y0) return out;
    // A pixel of margin on every side: the box is rounded and antialiased edges spill.
    out.offset = {x0 - 1, y0 - 1};
    // A box of x 1 to 9 and y -12 to 0 gives offset (0, -13) and 10 x 14 pixels; the outline is
    // then drawn with its pen at (0, 13) to land inside.
    out.width = x1 - x0 + 2;
    out.height = y1 - y0 + 2;
    const Path outline = GlyphOutline(glyph, emPixels, -glm::vec2(out.offset));
    const std::vector<float> coverage =
        Rasteriser::Coverage(outline.Flatten(Rasteriser::kTolerance), out.width, out.height);
    out.coverage.resize(coverage.size());
    std::transform(coverage.begin(), coverage.end(), out.coverage.begin(),
                   [](float c) { return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); });
    return out;
}

}  // namespace engine

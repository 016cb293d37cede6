/*
 * Caches rasterised glyphs by font id, glyph and pixel size, and packs them into one bitmap. On a
 * miss Get rasterises the glyph and tries Place, then Grow until it fits, and as a last resort
 * Clear. A slot pointer survives later insertions but not a Clear. Writes to the bitmap widen the
 * dirty row range until MarkClean.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>

#include "engine/render/Font.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // empty pixels between glyphs, so filtering never bleeds
}

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : bitmap_(initialSize, initialSize), maxSize_(std::max(maxSize, initialSize)) {
    MarkDirty(0, bitmap_.height);
}

void GlyphAtlas::MarkDirty(int top, int bottom) {
    // An empty range is replaced, not merged, or its zeros would pull the top to row 0. Otherwise
    // rows 10-20 and 40-50 become 10-50.
    if (!dirty()) {
        dirtyTop_ = top;
        dirtyBottom_ = bottom;
    } else {
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

void GlyphAtlas::MarkClean() { dirtyTop_ = dirtyBottom_ = 0; }

void GlyphAtlas::Clear() {
    slots_.clear();
    std::fill(bitmap_.pixels.begin(), bitmap_.pixels.end(), 0);
    shelves_.clear();
    nextShelfY_ = kPadding;
    ++generation_;
    ++clears_;
    MarkDirty(0, bitmap_.height);
}

bool GlyphAtlas::Place(glm::ivec2 size, glm::ivec2& origin) {
    if (size.x + 2 * kPadding > bitmap_.width) return false;
    // The first shelf it fits on without wasting much of the shelf's height.
    for (Shelf& shelf : shelves_) {
        // A shelf 20 high takes glyphs 14 to 20 high; a glyph of 13 goes elsewhere.
        if (size.y > shelf.height || size.y * 10 < shelf.height * 7) continue;
        if (shelf.x + size.x + kPadding > bitmap_.width) continue;
        origin = {shelf.x, shelf.y};
        shelf.x += size.x + kPadding;
        return true;
    }
    if (nextShelfY_ + size.y + kPadding > bitmap_.height) return false;
    shelves_.push_back({nextShelfY_, size.y, kPadding + size.x + kPadding});
    origin = {kPadding, nextShelfY_};
    nextShelfY_ += size.y + kPadding;
    return true;
}

bool GlyphAtlas::Grow() {
    // From 512 x 512 with a limit of 2048 the sizes are 512 x 1024, 1024 x 1024, 1024 x 2048 and
    // 2048 x 2048.
    if (bitmap_.height >= maxSize_ && bitmap_.width >= maxSize_) return false;
    // Taller first: the shelves already placed stay where they are.
    if (bitmap_.height < maxSize_ && bitmap_.height <= bitmap_.width) {
        // Rows lie one after another, so the added pixels are empty rows at the bottom.
        bitmap_.pixels.resize(bitmap_.pixels.size() * 2, 0);
        bitmap_.height *= 2;
    } else {
        Bitmap wider(bitmap_.width * 2, bitmap_.height);
        // A new width moves the start of each row, so rows are copied one by one, 4 bytes a pixel.
        for (int y = 0; y < bitmap_.height; ++y) std::copy_n(bitmap_.At(0, y), bitmap_.width * 4, wider.At(0, y));
        bitmap_ = std::move(wider);
    }
    // Slot origins in pixels still hold, but coordinates divided by the old size do not.
    ++generation_;
    MarkDirty(0, bitmap_.height);
    return true;
}

const GlyphAtlas::Slot* GlyphAtlas::Get(const Font& font, int glyph, int pixelSize) {
    const Key key{font.id(), glyph, pixelSize};
    if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
    const GlyphBitmap g = font.RasteriseGlyph(glyph, static_cast<float>(pixelSize));
    Slot slot;
    slot.offset = g.offset;
    if (g.width > 0 && g.height > 0) {
        glm::ivec2 origin;
        const glm::ivec2 size(g.width, g.height);
        bool placed = Place(size, origin);
        while (!placed && Grow()) placed = Place(size, origin);
        if (!placed) {
            Clear();
            if (!Place(size, origin)) return nullptr;
        }
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const std::uint8_t c = g.coverage[static_cast<std::size_t>(y) * g.width + x];
                std::uint8_t* p = bitmap_.At(origin.x + x, origin.y + y);
                p[0] = p[1] = p[2] = p[3] = c;
            }
        slot.origin = origin;
        slot.size = size;
        MarkDirty(origin.y, origin.y + size.y);
    }
    // Glyphs with nothing to draw are stored too, so they are not rasterised again.
    return &slots_.emplace(key, slot).first->second;
}

}  // namespace engine

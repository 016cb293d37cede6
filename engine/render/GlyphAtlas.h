#pragma once
// The glyphs texts are drawn with, rasterised at the pixel size they show at and packed
// into one image (rows of glyphs, "shelves"). It starts small and grows as characters
// appear; only when it cannot grow further is it emptied and refilled.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

class Font;

class GlyphAtlas {
public:
    struct Slot {
        glm::ivec2 origin{0};  // in the atlas, pixels
        glm::ivec2 size{0};    // 0 x 0 for glyphs with nothing to draw (spaces)
        glm::ivec2 offset{0};  // top-left from the pen on the baseline
    };

    explicit GlyphAtlas(int initialSize = 512, int maxSize = 2048);

    // The glyph at that em size in pixels, rasterised on first use. nullptr when it does
    // not fit even in an empty atlas of the largest size.
    const Slot* Get(const Font& font, int glyph, int pixelSize);

    // White, premultiplied: every channel holds the coverage.
    const Bitmap& bitmap() const { return bitmap_; }
    // Changes since MarkClean(): the rows to upload again, or everything after a resize
    // or a clear (generation() then changes too).
    bool dirty() const { return dirtyTop_ < dirtyBottom_; }
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void MarkClean();
    // Counts resizes and clears: slots from an older generation may be stale.
    int generation() const { return generation_; }
    int clears() const { return clears_; }
    std::size_t size() const { return slots_.size(); }
    void Clear();

private:
    struct Key {
        int font, glyph, pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return (static_cast<std::size_t>(k.font) * 73856093u) ^ (static_cast<std::size_t>(k.glyph) * 19349663u) ^
                   (static_cast<std::size_t>(k.pixelSize) * 83492791u);
        }
    };
    bool Place(glm::ivec2 size, glm::ivec2& origin);
    bool Grow();
    void MarkDirty(int top, int bottom);

    // A row of glyphs of about one height; when the atlas widens every shelf gains room.
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };

    Bitmap bitmap_;
    int maxSize_;
    std::unordered_map<Key, Slot, KeyHash> slots_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 1;
    int dirtyTop_ = 0, dirtyBottom_ = 0;
    int generation_ = 0;
    int clears_ = 0;
};

}  // namespace engine

/*
 * Shrinks images by box averaging to build a chain of mipmap levels. Each level is made from the
 * one before it, not from the full image. Images with two even sides take a fast path of separate
 * two by two blocks; the rest use a general loop whose blocks may overlap.
 */
#include "engine/render/Mipmaps.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Even sides, the usual case: each pixel is the mean of exactly two by two, read row by row.
void HalveEven(const Bitmap& source, Bitmap& half) {
    const std::size_t sourceRow = static_cast<std::size_t>(source.width) * 4;
    for (int y = 0; y < half.height; ++y) {
        const std::uint8_t* top = source.pixels.data() + static_cast<std::size_t>(2 * y) * sourceRow;
        const std::uint8_t* bottom = top + sourceRow;
        std::uint8_t* out = half.At(0, y);
        for (int x = 0; x < half.width; ++x, top += 8, bottom += 8, out += 4)
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>((top[c] + top[c + 4] + bottom[c] + bottom[c + 4] + 2u) / 4u);
    }
}

}  // namespace

Bitmap HalveBitmap(const Bitmap& source) {
    const int width = std::max(1, source.width / 2), height = std::max(1, source.height / 2);
    Bitmap half(width, height);
    // A side of 1 stays 1 and fails this test, so a 1 x 4 image takes the loop below.
    if (source.width == 2 * width && source.height == 2 * height) {
        HalveEven(source, half);
        return half;
    }
    for (int y = 0; y < height; ++y) {
        // The start rounds down and the end up, so no source row is dropped: 5 rows become 2,
        // covering rows 0 to 2 and 2 to 4, with row 2 counted in both.
        const int y0 = y * source.height / height, y1 = ((y + 1) * source.height + height - 1) / height;
        for (int x = 0; x < width; ++x) {
            const int x0 = x * source.width / width, x1 = ((x + 1) * source.width + width - 1) / width;
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = source.At(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const unsigned count = static_cast<unsigned>((x1 - x0) * (y1 - y0));
            std::uint8_t* out = half.At(x, y);
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return half;
}

std::vector<Bitmap> MipLevelsBelow(const Bitmap& image) {
    std::vector<Bitmap> levels;
    const Bitmap* last = &image;
    while (!last->empty() && (last->width > 1 || last->height > 1)) {
        // The new level is complete before push_back can move the vector's storage; last must then
        // be set again.
        levels.push_back(HalveBitmap(*last));
        last = &levels.back();
    }
    return levels;
}

}  // namespace engine

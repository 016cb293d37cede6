/*
 * Checks how a bitmap is shrunk into mip levels, both the chain of sizes and the averaged pixel
 * values. MipLevelsBelow is tested for sizes only, on blank bitmaps, while HalveBitmap is tested
 * for content on small images that Filled paints from a function of x and y. Expected values are
 * worked out by hand or recomputed from the source pixels, so rounding is pinned exactly.
 */
#include <gtest/gtest.h>

#include "engine/render/Mipmaps.h"

namespace engine {
namespace {

Bitmap Filled(int width, int height, auto colourAt) {
    Bitmap image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::u8vec4 c = colourAt(x, y);
            std::uint8_t* p = image.At(x, y);
            for (int i = 0; i < 4; ++i) p[i] = c[i];
        }
    return image;
}

// The list starts below the source, so a 1x1 image gives no levels. A side halves rounding down
// but stays at least 1: 5x3 goes to 2x1, then 1x1.
TEST(Mipmaps, EveryLevelHalvesDownToOnePixel) {
    struct Case {
        glm::ivec2 size;
        std::vector<glm::ivec2> levels;
    };
    for (const Case& c : {Case{{8, 4}, {{4, 2}, {2, 1}, {1, 1}}}, Case{{5, 3}, {{2, 1}, {1, 1}}},
                          Case{{1, 4}, {{1, 2}, {1, 1}}}, Case{{1, 1}, {}}}) {
        const std::vector<Bitmap> levels = MipLevelsBelow(Bitmap(c.size.x, c.size.y));
        ASSERT_EQ(levels.size(), c.levels.size()) << c.size.x << "x" << c.size.y;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(glm::ivec2(levels[i].width, levels[i].height), c.levels[i]);
            EXPECT_EQ(levels[i].pixels.size(), static_cast<std::size_t>(c.levels[i].x * c.levels[i].y * 4));
        }
    }
}

// Each 2x2 block holds two white and two clear pixels, so a channel sums to 510 and its mean of
// 127.5 rounds up to 128.
TEST(Mipmaps, EachPixelIsTheMeanOfThePixelsItCovers) {
    // A checkerboard of opaque white and clear pixels becomes half-covered white; its
    // colour channels, premultiplied, halve with it.
    const Bitmap checks = Filled(4, 4, [](int x, int y) { return (x + y) % 2 ? glm::u8vec4(255) : glm::u8vec4(0); });
    const Bitmap half = HalveBitmap(checks);
    ASSERT_EQ(half.width, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(half.At(x, y)[c], 128) << x << "," << y;
    // Every pixel and channel of its own square, not of a neighbour's.
    const Bitmap varied = Filled(6, 4, [](int x, int y) {
        return glm::u8vec4(x * 40 + y, y * 60 + x, (x * 7 + y * 13) % 256, 255 - x * y * 9);
    });
    const Bitmap quarter = HalveBitmap(varied);
    ASSERT_EQ(quarter.width, 3);
    ASSERT_EQ(quarter.height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = varied.At(2 * x, 2 * y)[c] + varied.At(2 * x + 1, 2 * y)[c] +
                                     varied.At(2 * x, 2 * y + 1)[c] + varied.At(2 * x + 1, 2 * y + 1)[c];
                // Adding 2 before dividing by 4 rounds to nearest, with halves going up.
                EXPECT_EQ(quarter.At(x, y)[c], (sum + 2) / 4) << x << "," << y << " channel " << c;
            }
    // An odd side: the last pixel of the three is not dropped.
    const Bitmap stripe = Filled(3, 1, [](int x, int) { return glm::u8vec4(x == 2 ? 90 : 0, 0, 0, 255); });
    // Three pixels fold into one: (0 + 0 + 90) / 3 = 30. Averaging just the first two would give
    // 0.
    const Bitmap one = HalveBitmap(stripe);
    ASSERT_EQ(one.width, 1);
    EXPECT_EQ(one.At(0, 0)[0], 30);
    EXPECT_EQ(one.At(0, 0)[3], 255);
}

}  // namespace
}  // namespace engine

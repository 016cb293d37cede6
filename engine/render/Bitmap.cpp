/*
 * Converts pixels between straight and premultiplied alpha in place, rounding to nearest and
 * leaving alpha itself unchanged.
 */
#include "engine/render/Bitmap.h"

namespace engine {

void Premultiply(Bitmap& bitmap) {
    for (std::size_t i = 0; i + 3 < bitmap.pixels.size(); i += 4) {
        const unsigned a = bitmap.pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            bitmap.pixels[i + c] = static_cast<std::uint8_t>((bitmap.pixels[i + c] * a + 127) / 255);
    }
}

void Unpremultiply(Bitmap& bitmap) {
    for (std::size_t i = 0; i + 3 < bitmap.pixels.size(); i += 4) {
        const unsigned a = bitmap.pixels[i + 3];
        // Alpha 0 would divide by zero; 255 changes nothing.
        if (a == 0 || a == 255) continue;
        for (std::size_t c = 0; c < 3; ++c) {
            // Colour 50 at alpha 100 gives (12750 + 50) / 100 = 128.
            const unsigned v = (bitmap.pixels[i + c] * 255u + a / 2) / a;
            bitmap.pixels[i + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace engine

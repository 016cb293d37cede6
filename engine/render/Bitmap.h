#pragma once
// An RGBA8 image in memory, top row first. Drawings and glyphs are kept premultiplied
// (colour already multiplied by alpha), which is what texture filtering, mipmaps and the
// renderer's blending want; PNG files hold straight alpha (see PngFile.h).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    // The pixel as 0..1 floats (premultiplied as stored).
    glm::vec4 Get(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
};

// Straight alpha <-> premultiplied, in place.
void Premultiply(Bitmap& bitmap);
// A straight-alpha colour premultiplied.
inline glm::vec4 Premultiplied(glm::vec4 c) { return {glm::vec3(c) * c.w, c.w}; }
void Unpremultiply(Bitmap& bitmap);

}  // namespace engine

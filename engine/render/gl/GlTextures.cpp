#include "engine/render/gl/GlTextures.h"

#include <algorithm>
#include <optional>

#include "engine/render/Mipmaps.h"

namespace engine {
namespace {

// A batch of about kBatchPixels is made at a time, each batch's CPU images gone before the
// next is made: a first start's title picture, plate and buttons at full size are never
// all in memory at once (small drawings still share a batch, and so the cores).
constexpr long kBatchPixels = 512L * 512L;

Bitmap WhitePixel() {
    Bitmap white(1, 1);
    std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
    return white;
}

}  // namespace

void TextureCache::Release() {
    for (auto& [name, texture] : textures)
        if (texture.id) glDeleteTextures(1, &texture.id);
    textures.clear();
    pending.clear();
    pixels = 0;
}

DrawnTexture* TextureCache::Find(const std::string& name) {
    if (name.empty() || !library) return nullptr;
    if (version != library->version()) {
        Release();
        version = library->version();
    }
    auto [it, added] = textures.try_emplace(name);
    DrawnTexture& texture = it->second;
    if (added)
        if (const DrawingInfo* info = library->FindOrReport(name)) {
            texture.info = *info;
            glGenTextures(1, &texture.id);
        }
    return texture.id ? &texture : nullptr;
}

void TextureCache::Want(DrawnTexture& texture, float fraction) {
    const glm::ivec2 size = PixelsFor(texture.info.pixels, fraction);
    if (size.x <= texture.pixels.x && size.y <= texture.pixels.y) return;
    if (texture.wanted == glm::ivec2(0)) pending.push_back(&texture);
    texture.wanted = glm::max(texture.wanted, glm::max(size, texture.pixels));
}

void TextureCache::MakePending(bool quickFrame) {
    if (pending.empty()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<DrawingLibrary::RenderRequest> requests;
    for (std::size_t first = 0; first < pending.size();) {
        requests.clear();
        long batchPixels = 0;
        std::size_t end = first;
        for (; end < pending.size() && (end == first || batchPixels < kBatchPixels); ++end) {
            const DrawnTexture* texture = pending[end];
            DrawingLibrary::RenderRequest request{texture->info.name, texture->wanted};
            // A quarter of each side is a sixteenth of the work: the next frame wants the
            // whole size again, and draws it properly.
            if (quickFrame && texture->pixels == glm::ivec2(0))
                request.preview = glm::max(texture->wanted / 4, glm::ivec2(1));
            const glm::ivec2 made = request.preview.x > 0 ? request.preview : request.pixels;
            batchPixels += static_cast<long>(made.x) * made.y;
            requests.push_back(std::move(request));
        }
        UploadBatch(first, library->RenderMany(requests));
        first = end;
    }
    pending.clear();
}

void TextureCache::UploadBatch(std::size_t first, std::vector<std::optional<Bitmap>> bitmaps) {
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        DrawnTexture& texture = *pending[first + i];
        // The library knew the name a moment ago, so this always holds a picture; a white
        // pixel keeps the texture complete should it ever not.
        const Bitmap bitmap = bitmaps[i] ? std::move(*bitmaps[i]) : WhitePixel();
        bitmaps[i].reset();
        texture.opaque = true;
        for (std::size_t p = 3; p < bitmap.pixels.size(); p += 4)
            if (bitmap.pixels[p] != 255) {
                texture.opaque = false;
                break;
            }
        glBindTexture(GL_TEXTURE_2D, texture.id);
        UploadWithMipmaps(bitmap);
        pixels +=
            static_cast<long>(bitmap.width) * bitmap.height - static_cast<long>(texture.pixels.x) * texture.pixels.y;
        texture.pixels = {bitmap.width, bitmap.height};
        texture.wanted = glm::ivec2(0);
    }
}

void UploadWithMipmaps(const Bitmap& bitmap) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.pixels.data());
    Bitmap smaller;
    for (GLint level = 1;; ++level) {
        const Bitmap& above = level == 1 ? bitmap : smaller;
        if (above.empty() || (above.width <= 1 && above.height <= 1)) break;
        Bitmap next = HalveBitmap(above);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, next.width, next.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     next.pixels.data());
        smaller = std::move(next);
    }
}

}  // namespace engine

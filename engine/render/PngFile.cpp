/*
 * Moves RGBA8 pixels between bitmaps and encoded images through stb, whose reader and writer are
 * compiled here; the two IMPLEMENTATION macros may be defined in only one source file of a
 * program. With STBI_NO_STDIO the reader has no file functions, so loading a file first reads its
 * bytes and then decodes them from memory. Both decoding functions copy the result into a Bitmap
 * and free stb's buffer.
 */
#include "engine/render/PngFile.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include "engine/core/Files.h"

namespace engine {

bool SavePng(Logger& log, const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels) {
    // The signs are tested first because a negative side would turn huge in the cast to size_t. A
    // 2 x 3 image needs at least 24 bytes.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height * 4) {
        log.ErrorF("cannot write {}: the image is {}x{} with {} bytes", path, width, height, pixels.size());
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        log.ErrorF("cannot write the PNG file {}", path);
        return false;
    }
    return true;
}

bool SavePng(Logger& log, const std::string& path, const Bitmap& straightAlpha) {
    return SavePng(log, path, straightAlpha.width, straightAlpha.height, straightAlpha.pixels);
}

std::optional<Bitmap> LoadPng(Logger& log, const std::string& path) {
    const std::optional<std::string> bytes = ReadTextFile(path);
    if (!bytes) {
        log.ErrorF("cannot read the PNG file {}", path);
        return std::nullopt;
    }
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb return four channels whatever the file holds; channels receives
    // the file's own count.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!data) {
        log.ErrorF("{} is not a PNG image this game can read ({})", path, stbi_failure_reason());
        return std::nullopt;
    }
    Bitmap bitmap(w, h);
    // The length comes from the bitmap, so its pixels must be exactly w * h * 4 bytes, the size of
    // stb's buffer.
    std::copy(data, data + bitmap.pixels.size(), bitmap.pixels.begin());
    stbi_image_free(data);
    return bitmap;
}

std::optional<std::string> EncodeJpeg(const Bitmap& bitmap, int quality) {
    if (bitmap.empty()) return std::nullopt;
    std::string out;
    // stb hands over the output in pieces, so each call appends. The lambda captures nothing, as
    // it must convert to a plain function pointer; the string travels as context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (stbi_write_jpg_to_func(append, &out, bitmap.width, bitmap.height, 4, bitmap.pixels.data(), quality) == 0)
        return std::nullopt;
    return out;
}

std::optional<Bitmap> DecodeImage(std::string_view bytes) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return std::nullopt;
    Bitmap bitmap(w, h);
    std::copy(data, data + bitmap.pixels.size(), bitmap.pixels.begin());
    stbi_image_free(data);
    return bitmap;
}

}  // namespace engine

#pragma once
// PNG files in and out (stb_image / stb_image_write), straight alpha as PNG has it; JPEG
// in memory for the notebook's pictures.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

class Logger;

// Writes RGBA8 pixels, top row first, straight alpha. False (with the reason in the error
// log) when the file cannot be written.
bool SavePng(Logger& log, const std::string& path, int width, int height, const std::vector<std::uint8_t>& pixels);
bool SavePng(Logger& log, const std::string& path, const Bitmap& straightAlpha);
// Reads any PNG as RGBA8 (straight alpha). nullopt, with the error logged, when it cannot.
std::optional<Bitmap> LoadPng(Logger& log, const std::string& path);
// An opaque picture as JPEG bytes (quality 1 to 100); nullopt for an empty bitmap.
std::optional<std::string> EncodeJpeg(const Bitmap& bitmap, int quality);
// PNG or JPEG bytes as RGBA8; nullopt when they are neither (nothing is logged).
std::optional<Bitmap> DecodeImage(std::string_view bytes);

}  // namespace engine

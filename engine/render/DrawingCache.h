#pragma once
// Rasterised drawings kept on disk between starts, so that a start shows its first frame
// without drawing the title picture or the room's patterns again. One file per drawing,
// NAME-KEY.rgba: a short header and the premultiplied pixels as they are uploaded. The
// key covers everything that decides the pixels (the drawing's own text, the size asked
// for, the font and the program that draws), so a changed drawing, font or game is simply
// a miss; a file that is damaged or of another size is a miss too, and is replaced.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

class Logger;

class DrawingCache {
public:
    // programStamp tells this build of the program from others, besides the time this file
    // was compiled: the host's say (the desktop: the executable's time and size), so a new
    // rasteriser never shows an old one's images.
    // What cannot be kept is noted in log, which must outlive the cache.
    DrawingCache(Logger& log, std::string folder, std::string_view programStamp = {});

    // The key of a drawing's image: drawingHash (HashBytes of the drawing's name and text as
    // written), the size asked for, the font its texts are drawn in, and the program's build.
    std::uint64_t Key(std::uint64_t drawingHash, glm::ivec2 pixels, std::string_view fontName) const;

    // The kept image of the drawing for that key, nullopt when there is none that fits.
    std::optional<Bitmap> Read(const std::string& name, std::uint64_t key, glm::ivec2 pixels) const;
    // Keeps the image, removing the drawing's older files. A failure costs only the next
    // start's time, so it is logged as information, not as an error.
    void Write(const std::string& name, std::uint64_t key, const Bitmap& image) const;

private:
    std::string PathFor(const std::string& name, std::uint64_t key) const;

    Logger& log_;
    std::string folder_;
    std::string programStamp_;
};

// FNV-1a over bytes, continuing from hash.
std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash = 1469598103934665603ull);

}  // namespace engine

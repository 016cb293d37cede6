/*
 * Stores finished images on disk, one per file, and gives back those that still match the request.
 * The caller makes a key with Key, tries Read, and after a miss draws the image and passes the
 * same key to Write. The key stands in both file name and header, so Read can check that the two
 * agree. A mismatch or a short read counts as a miss, without a log line. Write sweeps out the
 * drawing's files under other keys before it writes the new one.
 */
#include "engine/render/DrawingCache.h"

#include <fmt/format.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Read compares all eight bytes, so changing one turns the files already on disk into misses; do
// that whenever the layout changes.
constexpr std::array<char, 8> kMagic = {'T', 'D', 'R', 'A', 'W', '0', '0', '1'};

struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t key = 0;
};
static_assert(sizeof(Header) == 24, "the header is written as it is laid out");

// Drawing names are the content's own; anything but letters, digits, '-' and '_' becomes
// '_' in the file name (the key keeps such names apart).
std::string FileNamePart(const std::string& name) {
    std::string part = name;
    for (char& c : part) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return part;
}

constexpr std::string_view kExtension = ".rgba";
// Must agree with the {:016x} in PathFor: Write recognises a drawing's files by their length.
constexpr std::size_t kKeyDigits = 16;

}  // namespace

std::uint64_t HashBytes(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) {
        // Plain char may be signed; without the cast a byte from 0x80 up would sign-extend and
        // flip the high bits of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

DrawingCache::DrawingCache(Logger& log, std::string folder, std::string_view programStamp)
    : log_(log),
      folder_(std::move(folder)),
      programStamp_(programStamp.empty() ? std::string("built " __DATE__ " " __TIME__)
                                         : fmt::format("built " __DATE__ " " __TIME__ " {}", programStamp)) {}

std::uint64_t DrawingCache::Key(std::uint64_t drawingHash, glm::ivec2 pixels, std::string_view fontName) const {
    return HashBytes(fmt::format("{}x{} {} {}", pixels.x, pixels.y, fontName, programStamp_), drawingHash);
}

std::string DrawingCache::PathFor(const std::string& name, std::uint64_t key) const {
    return PathJoin(folder_, fmt::format("{}-{:016x}{}", FileNamePart(name), key, kExtension));
}

std::optional<Bitmap> DrawingCache::Read(const std::string& name, std::uint64_t key, glm::ivec2 pixels) const {
    std::ifstream in(PathFor(name, key), std::ios::binary);
    if (!in) return std::nullopt;
    Header header;
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    // The size is compared before the bitmap is made, and the bitmap takes its size from the
    // caller, so a damaged header cannot cause a huge allocation.
    if (!in || header.magic != kMagic || header.key != key || static_cast<int>(header.width) != pixels.x ||
        static_cast<int>(header.height) != pixels.y)
        return std::nullopt;
    Bitmap image(pixels.x, pixels.y);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    // Exactly that many bytes, and nothing after them: a cut or padded file is not trusted.
    if (!in || in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
    return image;
}

void DrawingCache::Write(const std::string& name, std::uint64_t key, const Bitmap& image) const {
    namespace fs = std::filesystem;
    if (image.empty() || !CreateDirectories(log_, folder_)) {
        log_.InfoF("drawings: cannot keep {} in {}", name, folder_);
        return;
    }
    // Excluded from the sweep below, so a file already under this key stays in place until the
    // final write.
    const std::string path = PathFor(name, key);
    const std::string prefix = FileNamePart(name) + "-";
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        // For "room" the length wanted is 5 + 16 + 5 = 26; room-lamp-KEY.rgba has 31 characters
        // and is left alone.
        const std::string other = it->path().filename().string();
        // NAME-<16 hex digits>.rgba only, so that a drawing whose name extends this one's keeps its files.
        if (other.size() == prefix.size() + kKeyDigits + kExtension.size() && other.rfind(prefix, 0) == 0 &&
            other.compare(other.size() - kExtension.size(), kExtension.size(), kExtension) == 0 &&
            it->path().string() != path) {
            std::error_code ignored;  // a stale file left behind costs only disk space
            fs::remove(it->path(), ignored);
        }
    }
    Header header;
    header.width = static_cast<std::uint32_t>(image.width);
    header.height = static_cast<std::uint32_t>(image.height);
    header.key = key;
    // Written from the image itself: a joined copy would double a big picture's memory.
    const std::string_view head(reinterpret_cast<const char*>(&header), sizeof header);
    const std::string_view body(reinterpret_cast<const char*>(image.pixels.data()), image.pixels.size());
    if (!WriteFileAtomic(log_, path, {head, body}, Durability::Cache))
        log_.InfoF("drawings: cannot keep {} at {}", name, path);
}

}  // namespace engine

#pragma once
// Vector drawings: images described in data as drawing operations and rasterised on the
// CPU (antialiased, premultiplied RGBA8) the first time something asks for them. They are
// the room's patterns, the UI's arrows and frames, the clue art and the item icons.
//
// A drawing file (JSON with comments) holds any number of named drawings:
//
//   { "drawings": {
//       "arrow-back": {
//         "size": [160, 160],          // drawing units (y down); the pixels default to these
//         "pixels": [320, 320],        // optional: rasterise at another resolution
//         "background": "#00000000",   // optional: fills the whole image first
//         "slice": [40, 40, 40, 40],   // optional: nine-slice borders (left, top, right,
//                                      // bottom, in units) for UI frames that stretch
//         "ops": [
//           { "circle": [80, 80, 70], "fill": "#ffffffd0", "stroke": "#5a4630", "width": 6 },
//           { "polyline": [[95, 45], [60, 80], [95, 115]], "stroke": "#5a4630", "width": 14,
//             "cap": "round", "join": "round" } ] } } }
//
// Shapes: "rect": [x, y, w, h] (with "radius"), "circle": [cx, cy, r], "ellipse":
// [cx, cy, rx, ry], "polygon": [[x, y], ...], "line": [x0, y0, x1, y1], "polyline":
// [[x, y], ...] (with "closed"), "arc": [cx, cy, r, fromDegrees, toDegrees] (clockwise;
// filled: a pie slice), "wave": [x0, y0, x1, y1] with "amplitude", "wavelength", "phase"
// (a sine line, for wood grain). Each takes "fill" and/or "stroke" (+ "width", "cap":
// butt|round|square, "join": miter|round|bevel) and "opacity".
// Text: "text": "...", with "rect": [x, y, w, h] (wrapped inside) or "at": [x, y], "size"
// (em, default 32), "align" (a TextAnchor name, default MiddleCenter), "fill" (default
// black), "wrap", "lineSpacing".
// Groups: "group": [ ...ops ], with "translate": [x, y], "rotate": degrees (clockwise),
// "scale": s or [sx, sy], "repeat": [nx, ny] and "step": [dx, dy] (copies, offset in the
// group's own units), "opacity".
// Colours: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] from 0 to 1. A paint
// may also be a gradient: { "linear": [x0, y0, x1, y1], "stops": [[0, "#fff"], [1, "#000"]] }
// or { "radial": [cx, cy, r], "stops": [...] }.
//
// Bad data is reported in the error log with the file, the drawing's name and the
// operation, and the drawing is left out (or the bad operation skipped); nothing crashes.

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

class DrawingCache;
class Logger;
class Font;

struct DrawingInfo {
    std::string name;
    std::string source;  // the file it came from
    glm::vec2 size{0.0f};
    glm::ivec2 pixels{0};
    glm::vec4 slice{0.0f};  // left, top, right, bottom; all 0: no nine-slice
    bool HasSlice() const { return slice != glm::vec4(0.0f); }
};

// The most one drawing file may hold; the largest the game ships is about 300 KB. Deeper
// nesting than kMaxJsonDepth (groups in groups) is refused as well.
inline constexpr std::size_t kMaxDrawingFileBytes = 8 * 1024 * 1024;

class DrawingLibrary {
public:
    // Bad drawings and files are reported to log, which must outlive the library.
    explicit DrawingLibrary(Logger& log);
    ~DrawingLibrary();
    DrawingLibrary(const DrawingLibrary&) = delete;
    DrawingLibrary& operator=(const DrawingLibrary&) = delete;

    // Every *.json file in the folder and below, in name order. False when the folder is
    // missing or any file was not a drawing file (all logged); the good drawings are kept
    // either way. A file is only split into its drawings here: each drawing is parsed the
    // first time it is wanted, and its own mistakes are logged then (or by CheckAll).
    bool LoadFolder(const std::string& folder);
    bool LoadFile(const std::string& path);
    // sourceName names the text in error lines. A drawing of a name already known
    // replaces it, unless the new one turns out bad, which leaves the one before.
    bool LoadText(std::string_view text, const std::string& sourceName);
    // Parses every drawing not parsed yet, logging each mistake; false when any drawing
    // loaded so far had one. For content checks: the game itself parses as it draws.
    bool CheckAll() const;

    const DrawingInfo* Find(std::string_view name) const;
    // Every name loaded, sorted; a drawing found bad (with nothing before it) drops out.
    std::vector<std::string> Names() const;
    // The drawing rasterised (premultiplied), kept for later calls. nullptr for a name the
    // library does not have; that is logged once per name.
    const Bitmap* Get(const std::string& name);
    // As Find, but a name the library does not have is logged (once per name).
    const DrawingInfo* FindOrReport(const std::string& name);
    // Rasterises afresh at the drawing's pixel size, without keeping it.
    std::optional<Bitmap> Render(const std::string& name) const;

    // A drawing to rasterise at a size of its own: the whole drawing, scaled to fill those
    // pixels. A renderer asks for the size a drawing is shown at, which is often much less.
    struct RenderRequest {
        std::string name;
        glm::ivec2 pixels{0};
        // When the image at `pixels` is not kept: rasterise it at this smaller size instead,
        // and keep nothing (a quick first frame, drawn properly in the next). 0: no preview.
        glm::ivec2 preview{0};
    };
    // Several at once, in the order asked, spread over the machine's cores where the build
    // has threads (a start-up's first frame asks for dozens).
    std::vector<std::optional<Bitmap>> RenderMany(const std::vector<RenderRequest>& requests) const;

    // Keeps what RenderMany rasterises in that folder and reads it back on later starts
    // instead of drawing it again (engine/render/DrawingCache.h); empty: nothing is kept.
    // programStamp: see DrawingCache.
    void SetCacheFolder(const std::string& folder, const std::string& programStamp = {});

    // The font texts in drawings use (default: none, and texts draw nothing).
    void SetFont(std::shared_ptr<const Font> font);
    // Changes whenever drawings are added or replaced, so caches of textures can tell.
    int version() const { return version_; }

private:
    struct Drawing;
    struct Entry;
    // The drawing's size and slices, read from its definition (value, in document); what it
    // draws is read by ReadContents when it is first rasterised. nullptr when it cannot be
    // drawn; every mistake found goes into errors.
    static std::unique_ptr<Drawing> ReadDrawingInfo(const std::string& name,
                                                    const std::shared_ptr<const std::string>& document,
                                                    std::string_view value, const std::string& sourceName,
                                                    std::vector<std::string>& errors);
    // Parses what the drawing draws, once, logging its mistakes (a bad operation is left out).
    void ReadContents(Drawing& drawing) const;
    bool Index(std::shared_ptr<const std::string> document, const std::string& sourceName);
    // The name's drawing, parsed now if it has not been (only on the caller's thread).
    Drawing* Resolve(const std::string& name) const;
    std::shared_ptr<const Font> FontToUse() const;
    // Rows top to bottom (not included) of the drawing, scaled to fill image.
    static void RenderDrawing(const Drawing& drawing, Bitmap& image, int top, int bottom, const Font* font);

    Logger& log_;
    // Parsed as they are first wanted, from const lookups too.
    mutable std::unordered_map<std::string, std::unique_ptr<Entry>> entries_;
    mutable bool anyBad_ = false;
    std::unordered_map<std::string, Bitmap> rasterised_;
    std::unordered_set<std::string> reportedMissing_;
    std::shared_ptr<const Font> font_;
    std::unique_ptr<DrawingCache> cache_;
    int version_ = 0;
    // Set once starting a thread has failed (a build without threads: the browser page): from
    // then on every drawing is drawn on the calling thread.
    mutable std::atomic<bool> noThreads_{false};
};

}  // namespace engine

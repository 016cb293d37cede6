/*
 * Holds drawings defined by name in JSON and turns them into bitmaps, putting off each step until
 * it is needed. Loading splits files into named slices of text; Resolve parses a drawing's size
 * when it is first wanted, and ReadContents parses what it draws when pixels must be made.
 * RenderMany tries the disk cache, draws the misses in bands on several threads and stores the
 * full-size results; Render and Get use it for a single name. Even const methods here change
 * shared state without a lock, so lookups and parsing stay on the calling thread while the workers
 * draw.
 */
#include "engine/render/DrawingLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <thread>

#include <glm/gtc/constants.hpp>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/DrawingCache.h"
#include "engine/render/DrawingOps.h"
#include "engine/render/Font.h"
#include "engine/render/Rasteriser.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/DataReader.h"

namespace engine {

namespace {

// Limit for width and height alike. A definition beyond it is refused by ReadDrawingInfo, while a
// request beyond it is clamped by RenderMany.
constexpr int kMaxPixels = 4096;
// Enough to rasterise a first frame's drawings quickly without crowding out the GL's own
// threads.
constexpr std::size_t kMaxRenderThreads = 8;
// Pictures larger than this are drawn in bands on several threads.
constexpr std::size_t kBandPixels = 128 * 1024;

}  // namespace

// Goes through two stages: first info and two views of unparsed text, then, after ReadContents,
// background and ops with the text gone. The views are valid just as long as document is held.
struct DrawingLibrary::Drawing {
    DrawingInfo info;
    std::uint64_t textHash = 0;  // of its name and its text as written (see DrawingCache::Key)
    // What it draws, as written, parsed only when it is first rasterised: an image kept from
    // an earlier start needs none of it.
    std::shared_ptr<const std::string> document;  // the file, which the views below are of
    std::string_view backgroundText, opsText;
    bool contentsRead = false;
    std::optional<Paint> background;
    std::vector<drawing::Op> ops;
};

// Errors and a null result are separate matters: a drawing without "ops" is reported but still
// returned, and then shows its background at most.
std::unique_ptr<DrawingLibrary::Drawing> DrawingLibrary::ReadDrawingInfo(
    const std::string& name, const std::shared_ptr<const std::string>& document, std::string_view value,
    const std::string& sourceName, std::vector<std::string>& errors) {
    std::string parseError;
    const std::optional<std::vector<JsonMember>> members = JsonObjectMembers(*document, value, sourceName, &parseError);
    if (!members) {
        // Relies on the parser's wording to tell a value of the wrong type from broken JSON; if
        // that wording changes, the parser's own message is shown instead.
        errors.push_back(
            parseError.find("expected an object") != std::string::npos
                ? fmt::format("{}: drawing \"{}\": expected an object with \"size\" and \"ops\"", sourceName, name)
                : parseError);
        return nullptr;
    }
    auto drawing = std::make_unique<Drawing>();
    drawing->info.name = name;
    drawing->info.source = sourceName;
    drawing->document = document;
    // Its size and slices are read now; what it draws stays text until it is first drawn.
    DataValue::Object head;
    bool readable = true;
    for (const JsonMember& member : *members) {
        DataValue parsed;
        if (member.key == "background") {
            drawing->backgroundText = member.value;
        } else if (member.key == "ops") {
            drawing->opsText = member.value;
        } else if (member.key == "size" || member.key == "pixels" || member.key == "slice") {
            // A part that fails does not end the loop, so one pass reports every bad part of the
            // head.
            if (!ParseDataValuePart(*document, member.value, sourceName, parsed, parseError)) {
                errors.push_back(parseError);
                readable = false;
            }
        }
        // Keys that were not parsed go in with an empty value, so ReadHead still sees which keys
        // the definition has.
        head.emplace_back(member.key, std::move(parsed));
    }
    if (!readable) return nullptr;
    drawing::DrawingHead fields;
    drawing::ReadHead(DataValue(std::move(head)), sourceName, name, errors, fields);
    if (!fields.size) {
        errors.push_back(drawing::DrawingError(
            sourceName, name, "", fields.sizeGiven ? "size: must be positive" : "needs a \"size\": [width, height]"));
        return nullptr;
    }
    drawing->info.size = *fields.size;
    bool usable = fields.usable;
    const glm::vec2 pixelSize = fields.pixels.value_or(drawing->info.size);
    // Clamped before the cast: a size beyond int's range is reported as out of range below.
    drawing->info.pixels =
        glm::ivec2(glm::clamp(glm::round(pixelSize), glm::vec2(0.0f), glm::vec2(static_cast<float>(kMaxPixels + 1))));
    // The clamp stops at 4097 rather than 4096 so that this test can still see an excess: a width
    // of 10000 becomes 4097 and is refused, and 0.4 rounds to 0 and is refused too.
    if (drawing->info.pixels.x < 1 || drawing->info.pixels.y < 1 || drawing->info.pixels.x > kMaxPixels ||
        drawing->info.pixels.y > kMaxPixels) {
        errors.push_back(drawing::DrawingError(sourceName, name, "pixels",
                                               fmt::format("must be from 1 to {} each way", kMaxPixels)));
        usable = false;
    }
    drawing->info.slice = glm::max(fields.slice, glm::vec4(0.0f));
    if (drawing->opsText.empty())
        errors.push_back(drawing::DrawingError(sourceName, name, "", "needs \"ops\": [ ... ]"));
    return usable ? std::move(drawing) : nullptr;
}

void DrawingLibrary::ReadContents(Drawing& drawing) const {
    if (drawing.contentsRead) return;
    // Set before parsing, so a broken part is reported once and not tried again at the next
    // render. A bad background does not keep the operations from being read.
    drawing.contentsRead = true;
    std::vector<std::string> errors;
    std::string parseError;
    DataValue value;
    if (!drawing.backgroundText.empty()) {
        if (!ParseDataValuePart(*drawing.document, drawing.backgroundText, drawing.info.source, value, parseError)) {
            errors.push_back(parseError);
        } else {
            drawing::ReadBackground(value, drawing.info.source, drawing.info.name, errors, drawing.background);
        }
    }
    if (!drawing.opsText.empty()) {
        if (!ParseDataValuePart(*drawing.document, drawing.opsText, drawing.info.source, value, parseError))
            errors.push_back(parseError);
        else
            drawing.ops = drawing::ReadOps(value, drawing.info.source, drawing.info.name, errors);
    }
    drawing.document.reset();  // the file's text goes once nothing needs it
    // Cleared along with document, which they point into. Other drawings of the same file hold
    // their own share of the text and are not affected.
    drawing.backgroundText = drawing.opsText = {};
    for (const std::string& e : errors) log_.Error(e);
    if (!errors.empty()) anyBad_ = true;
}

// A name's definitions: the newest one that parses is the drawing. Definitions are parsed
// only when the drawing is first wanted, so a start-up reads its files without building
// the hundreds of drawings the first screens do not show.
struct DrawingLibrary::Entry {
    struct Definition {
        std::shared_ptr<const std::string> document;  // the whole file, which value views into
        std::string_view value;
        std::string sourceName;
    };
    std::unique_ptr<Drawing> drawing;  // parsed, older than every definition below
    std::vector<Definition> unparsed;  // newest last
};

DrawingLibrary::DrawingLibrary(Logger& log) : log_(log) {}
DrawingLibrary::~DrawingLibrary() = default;

bool DrawingLibrary::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        log_.ErrorF("the drawings folder {} does not exist", folder);
        return false;
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path().string());
    // Directory order is unspecified and the last definition of a name wins, so sorting makes the
    // winner the same on every machine.
    std::sort(files.begin(), files.end());
    bool ok = !error;
    if (error) log_.ErrorF("cannot list the drawings folder {}: {}", folder, error.message());
    // LoadFile stands left of the && so that the remaining files are still loaded after one has
    // failed.
    for (const std::string& file : files) ok = LoadFile(file) && ok;
    return ok;
}

bool DrawingLibrary::LoadFile(const std::string& path) {
    FileRead file = ReadFileLimited(path, kMaxDrawingFileBytes);
    if (!file.Ok()) {
        log_.ErrorF("cannot read the drawing file {}: {}", path, file.problem);
        return false;
    }
    return Index(std::make_shared<const std::string>(std::move(file.content)), path);
}

bool DrawingLibrary::LoadText(std::string_view text, const std::string& sourceName) {
    // The text is copied because the definitions keep views into it long after the caller's buffer
    // may be gone.
    return Index(std::make_shared<const std::string>(text), sourceName);
}

bool DrawingLibrary::Index(std::shared_ptr<const std::string> document, const std::string& sourceName) {
    std::string error;
    const std::optional<std::vector<JsonMember>> root = JsonObjectMembers(*document, *document, sourceName, &error);
    if (!root) {
        log_.Error(error);
        return false;
    }
    const auto drawings =
        std::find_if(root->begin(), root->end(), [](const JsonMember& m) { return m.key == "drawings"; });
    std::optional<std::vector<JsonMember>> members;
    if (drawings != root->end()) members = JsonObjectMembers(*document, drawings->value, sourceName, &error);
    if (!members) {
        // If "drawings" is an object, the fault lies inside it and the parser's message says
        // where; if it is absent or of another type, the expected shape is more help.
        if (drawings != root->end() && !drawings->value.empty() && drawings->value.front() == '{')
            log_.Error(error);
        else
            log_.ErrorF("{}: expected {{ \"drawings\": {{ \"name\": {{ ... }} }} }}", sourceName);
        return false;
    }
    for (const JsonMember& member : *root)
        if (member.key != "drawings")
            log_.ErrorF("{}: unknown key \"{}\" (a drawing file holds \"drawings\")", sourceName, member.key);
    for (const JsonMember& member : *members) {
        std::unique_ptr<Entry>& entry = entries_[member.key];
        if (!entry) entry = std::make_unique<Entry>();
        // Appended without being parsed; a drawing parsed earlier stays as the fallback in case
        // this definition turns out unusable.
        entry->unparsed.push_back({document, member.value, sourceName});
        // Drops the bitmap made from the older definition, which ends the life of a pointer Get
        // gave out for it.
        rasterised_.erase(member.key);
        reportedMissing_.erase(member.key);
        ++version_;
    }
    // Unknown keys beside "drawings" make the result false, though the drawings themselves have
    // been taken in.
    return root->size() == 1;
}

// Tries definitions from newest to oldest, logging what is wrong with each. With A parsed earlier
// and B and C waiting, a bad C is reported, B replaces A, and nothing is left unparsed. A pointer
// to the replaced drawing is then no longer valid.
DrawingLibrary::Drawing* DrawingLibrary::Resolve(const std::string& name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& entry = *it->second;
    while (!entry.unparsed.empty()) {
        const Entry::Definition definition = std::move(entry.unparsed.back());
        entry.unparsed.pop_back();
        std::vector<std::string> errors;
        std::unique_ptr<Drawing> drawing =
            ReadDrawingInfo(name, definition.document, definition.value, definition.sourceName, errors);
        for (const std::string& e : errors) log_.Error(e);
        if (!errors.empty()) anyBad_ = true;
        if (!drawing) continue;
        // Hashes the text as written, so even a change of white space gives a new cache key.
        drawing->textHash = HashBytes(definition.value, HashBytes(name));
        entry.drawing = std::move(drawing);
        entry.unparsed.clear();
    }
    if (!entry.drawing) {
        // With no usable definition the name becomes unknown. This changes entries_, so Resolve
        // must not be called while looping over that map.
        entries_.erase(it);
        return nullptr;
    }
    return entry.drawing.get();
}

bool DrawingLibrary::CheckAll() const {
    // Names are collected first because Resolve may erase entries; the second loop can walk the
    // map directly, since ReadContents leaves it alone.
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_)
        if (!entry->unparsed.empty()) names.push_back(name);
    for (const std::string& name : names) Resolve(name);
    for (const auto& [name, entry] : entries_)
        if (entry->drawing) ReadContents(*entry->drawing);
    return !anyBad_;
}

// The pointer refers into the stored drawing and holds until a newer definition of the name is
// resolved.
const DrawingInfo* DrawingLibrary::Find(std::string_view name) const {
    const Drawing* drawing = Resolve(std::string(name));
    return drawing ? &drawing->info : nullptr;
}

// Includes names not parsed yet, so Find may still return null for one of them.
std::vector<std::string> DrawingLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

const DrawingInfo* DrawingLibrary::FindOrReport(const std::string& name) {
    if (const DrawingInfo* info = Find(name)) return info;
    // insert reports true just the first time, which keeps a name asked for every frame from
    // filling the log; Index clears the mark when the name is defined.
    if (reportedMissing_.insert(name).second) log_.ErrorF("unknown drawing \"{}\"", name);
    return nullptr;
}

void DrawingLibrary::RenderDrawing(const Drawing& d, Bitmap& image, int top, int bottom, const Font* font) {
    Rasteriser r(image, top, bottom);
    // Each axis has its own scale: a 200 by 100 drawing in a 400 by 300 image is stretched by 2
    // across and 3 down.
    const glm::mat3 toPixels = drawing::Scale(glm::vec2(image.width, image.height) / d.info.size);
    if (d.background) {
        Path whole;
        whole.AddRect({0.0f, 0.0f}, d.info.size);
        r.Fill(whole.Transformed(toPixels), d.background->Transformed(toPixels));
    }
    for (const drawing::Op& op : d.ops) drawing::Draw(op, toPixels, 1.0f, r, font);
}

std::optional<Bitmap> DrawingLibrary::Render(const std::string& name) const {
    const DrawingInfo* info = Find(name);
    if (!info) return std::nullopt;
    std::vector<std::optional<Bitmap>> one = RenderMany({{name, info->pixels}});
    return std::move(one.front());
}

// results[i] answers requests[i], and stays empty when the name cannot be resolved. The vector
// gets its full size at the start, so the images do not move while workers write into them.
std::vector<std::optional<Bitmap>> DrawingLibrary::RenderMany(const std::vector<RenderRequest>& requests) const {
    std::vector<std::optional<Bitmap>> results(requests.size());
    // Looked up here, on the caller's thread: the workers only read.
    const std::shared_ptr<const Font> font = FontToUse();
    // A job is a band of rows of one drawing. A big picture (a title screen's) is cut into
    // bands so that it does not keep one core busy while the others wait: every band draws
    // every operation, clipped to its rows of the one image.
    struct Job {
        const Drawing* drawing;
        std::size_t index;
        int top, bottom;
    };
    std::vector<Job> jobs;
    std::vector<std::uint64_t> keys(requests.size());
    std::vector<std::size_t> toKeep;  // made now, to be kept for later starts
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. Once a
    // thread has failed to start, noThreads_ keeps later calls on the calling thread.
    const std::size_t cores =
        noThreads_ ? 1 : std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), kMaxRenderThreads);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        Drawing* drawing = Resolve(requests[i].name);
        if (!drawing) continue;
        glm::ivec2 pixels = glm::clamp(requests[i].pixels, glm::ivec2(1), glm::ivec2(kMaxPixels));
        // Looked up at the full size before the preview is considered: a stored full image costs
        // no drawing, so it is preferred.
        if (cache_) {
            keys[i] = cache_->Key(drawing->textHash, pixels, font ? font->name() : "");
            if (std::optional<Bitmap> kept = cache_->Read(requests[i].name, keys[i], pixels)) {
                results[i] = std::move(kept);
                continue;
            }
        }
        const glm::ivec2 preview = requests[i].preview;
        // A 1920 by 1080 request with a 480 by 270 preview is drawn at 480 by 270. It is not
        // stored, because the key stands for the full size and Read would refuse the smaller
        // header.
        if (preview.x > 0 && preview.y > 0 && preview.x * preview.y < pixels.x * pixels.y)
            pixels = glm::min(preview, pixels);
        else if (cache_)
            toKeep.push_back(i);
        // Must happen before the threads start, as it fills in the drawing that several bands then
        // read at once.
        ReadContents(*drawing);
        // The images are made here rather than by the workers: memory a thread allocates
        // stays with that thread's heap once freed, and would stay resident.
        results[i].emplace(pixels.x, pixels.y);
        const std::size_t area = static_cast<std::size_t>(pixels.x) * static_cast<std::size_t>(pixels.y);
        // 200 by 200 pixels give 40000 / 131072 + 1 = 1 band; 1024 by 1024 give 9, cut to the
        // number of cores. The limit by rows keeps a band from being empty.
        const int bands =
            static_cast<int>(std::min<std::size_t>({cores, area / kBandPixels + 1, std::size_t(pixels.y)}));
        // Neighbouring bands share the same computed edge, so no row is missed or drawn twice: 100
        // rows in 3 bands become 0-33, 33-66 and 66-100.
        for (int b = 0; b < bands; ++b) jobs.push_back({drawing, i, pixels.y * b / bands, pixels.y * (b + 1) / bands});
    }
    auto run = [&](const Job& job) {
        RenderDrawing(*job.drawing, *results[job.index], job.top, job.bottom, font.get());
    };
    if (cores <= 1 || jobs.size() <= 1) {
        for (const Job& job : jobs) run(job);
    } else {
        // The largest first, so that no worker is left with a big one at the end.
        std::stable_sort(jobs.begin(), jobs.end(), [&](const Job& a, const Job& b) {
            return (a.bottom - a.top) * results[a.index]->width > (b.bottom - b.top) * results[b.index]->width;
        });
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            // Each fetch_add hands out a different index, so no job runs twice; a worker stops at
            // the first index past the end.
            for (std::size_t job; (job = next.fetch_add(1)) < jobs.size();) run(jobs[job]);
        };
        std::vector<std::thread> threads;
        // Starts at 1 because the calling thread works as well: 4 cores and 10 jobs start 3
        // threads.
        for (std::size_t i = 1; i < std::min(cores, jobs.size()); ++i) {
            try {
                threads.emplace_back(work);
            } catch (const std::system_error&) {
                noThreads_ = true;  // the threads started so far and this one share the jobs
                break;
            }
        }
        work();
        // The workers use this function's locals by reference, and the images are complete only
        // after the last join, so storing them has to wait until here.
        for (std::thread& t : threads) t.join();
    }
    for (const std::size_t i : toKeep) cache_->Write(requests[i].name, keys[i], *results[i]);
    return results;
}

// Keeps what it makes, so a name is rendered once until SetFont or a new definition drops the
// bitmap; the returned pointer is good no longer than that.
const Bitmap* DrawingLibrary::Get(const std::string& name) {
    if (auto it = rasterised_.find(name); it != rasterised_.end()) return &it->second;
    if (!FindOrReport(name)) return nullptr;
    std::optional<Bitmap> bitmap = Render(name);
    if (!bitmap) return nullptr;
    return &rasterised_.emplace(name, std::move(*bitmap)).first->second;
}

void DrawingLibrary::SetCacheFolder(const std::string& folder, const std::string& programStamp) {
    if (folder.empty())
        cache_.reset();
    else
        cache_ = std::make_unique<DrawingCache>(log_, folder, programStamp);
}

void DrawingLibrary::SetFont(std::shared_ptr<const Font> font) {
    font_ = std::move(font);
    // Texts in a drawing depend on the font, so all bitmaps go. The parsed drawings stay, as
    // parsing does not involve the font.
    rasterised_.clear();
    ++version_;
}

// Returns a share, so the font lives through a whole render. It may be null: the cache key then
// takes an empty font name.
std::shared_ptr<const Font> DrawingLibrary::FontToUse() const { return font_; }

}  // namespace engine

/*
 * Keeps pictures of the game view as numbered JPEG files in one data folder, with a JSON list of
 * their names and the next number. The camera handler captures, encodes, writes and lists a
 * picture, and opening the notebook decodes what is needed and fills the grid. The view-picture
 * service holds the bitmaps under sprite names, which the grid and viewer images refer to. The
 * list runs from oldest to newest, while places on the grid count from the newest. Load must run
 * before the handlers, which Awake sees to.
 */
#include "Scripts/Notebook/Notebook.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/DataValue.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/ViewCapture.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"

namespace game {

namespace {

// The list names at most thirty short files; a picture is some 40 KB.
constexpr std::size_t kMaxListBytes = 16 * 1024;
constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;

std::string FolderPath(const engine::Services& services) { return services.DataFile(Notebook::FOLDER); }
std::string FilePath(const engine::Services& services, std::string_view file) {
    return engine::PathJoin(FolderPath(services), file);
}

// Only names the notebook itself gives ("12.jpg", at most nine digits, a number an int holds):
// a hand-edited list must not make the game read or remove anything outside its folder.
bool IsPictureName(std::string_view name) {
    constexpr std::string_view kExtension = ".jpg";
    // Thirteen characters are nine digits plus the four of ".jpg"; the first test refuses a bare
    // ".jpg". The length limit also keeps std::stoi in Load from going out of range.
    if (name.size() <= kExtension.size() || name.size() > 13 || !name.ends_with(kExtension)) return false;
    const std::string_view digits = name.substr(0, name.size() - kExtension.size());
    // Digits alone rule out path separators and dots. The cast is needed because std::isdigit is
    // undefined for negative char values.
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

// A duplicate leaves before Load, so only the shared instance reads the list.
void Notebook::Awake() {
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    Load();
}

void Notebook::Start() {
    SetShown(notebookPanel, false);
    SetShown(viewer, false);
}

// Only the shared instance clears the pointer; a duplicate being destroyed leaves it alone.
void Notebook::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Builds the key under which a bitmap is stored, found and removed in the picture service, and
// which images carry as their sprite; all of these must use this one function to match.
std::string Notebook::SpriteOf(std::string_view file) {
    return std::string(engine::kPictureSpritePrefix) + std::string(FOLDER) + "/" + std::string(file);
}

namespace {

// The list of pictures as the file holds it: the names that are the notebook's own, and the
// next number to give. Problems are logged when log is set; nullopt when there is no list.
struct PictureList {
    std::vector<std::string> pictures;
    int next = 1;
};

// A missing file is the normal state before the first picture and is not logged. A file that is
// too large, unreadable, not JSON or not an object also gives nullopt, while a bad entry inside a
// good list costs only that entry.
std::optional<PictureList> ReadPictureList(const std::string& path, bool log) {
    const engine::FileRead file = engine::ReadFileLimited(path, kMaxListBytes);
    if (file.status == engine::FileRead::Status::Missing) return std::nullopt;
    engine::DataValue root;
    std::string error;
    if (!file.Ok() || !engine::ParseDataValue(file.content, path, root, error, /*allowComments=*/false) ||
        !root.IsObject()) {
        if (log)
            engine::Log::ErrorF("Notebook list {} is unusable ({}); the notebook starts empty", path,
                                !file.Ok() ? file.problem : (error.empty() ? std::string("not an object") : error));
        return std::nullopt;
    }
    PictureList list;
    const auto members = root.MembersByKey();
    const auto pictures = members.find("pictures");
    if (pictures != members.end() && pictures->second->IsArray()) {
        for (const engine::DataValue& entry : pictures->second->AsArray()) {
            if (entry.IsString() && IsPictureName(entry.AsString())) {
                list.pictures.push_back(entry.AsString());
            } else if (log) {
                engine::Log::ErrorF("Notebook list {}: {} is not a picture of the notebook, skipped", path,
                                    entry.ToJson());
            }
        }
    }
    const auto number = members.find("next");
    // A number outside 1 to 999999999 is ignored and next stays 1; Load then raises it above the
    // names in the list.
    if (number != members.end() && number->second->IsInteger() && number->second->AsInteger() > 0 &&
        number->second->AsInteger() < 1000000000)
        list.next = static_cast<int>(number->second->AsInteger());
    return list;
}

}  // namespace

// Starts from an empty notebook, so any failure to read the list leaves a usable state: no
// pictures and number 1.
void Notebook::Load() {
    pictures.clear();
    next = 1;
    std::optional<PictureList> list = ReadPictureList(FilePath(runtime().services(), INDEX_KEY), /*log=*/true);
    if (!list) return;
    pictures = std::move(list->pictures);
    next = list->next;
    // Drops the oldest names from the front; with a limit of 30, a list of 33 loses its first
    // three. For the loop after it, names 7.jpg and 12.jpg with a stored next of 3 give 8, then
    // 13.
    if (pictures.size() > kMaxPictures) pictures.erase(pictures.begin(), pictures.end() - kMaxPictures);
    // Never a number already in use, whatever the list said.
    for (const std::string& name : pictures) next = std::max(next, std::stoi(name) + 1);
}

// Rewrites the whole list; it has to follow each change to pictures or next that should outlast
// the session.
void Notebook::SaveIndex() const {
    nlohmann::json root{{"pictures", pictures}, {"next", next}};
    runtime().services().WriteDataFile(FilePath(runtime().services(), INDEX_KEY), root.dump());
}

// Each step that can fail comes before the notebook's state changes, so a failed capture, encoding
// or write leaves the list and the number as they were.
void Notebook::OnClickCamera() {
    engine::ViewPictures* views = runtime().services().views;
    // Without a picture service the result is nullopt, so past the check below views is known to
    // be non-null.
    std::optional<engine::Bitmap> view = views ? views->Capture(&scene(), kPictureSize) : std::nullopt;
    if (!view) {
        engine::Log::Error("Notebook: no picture of the view could be taken");
        return;
    }
    const std::optional<std::string> jpeg = engine::EncodeJpeg(*view, kJpegQuality);
    if (!jpeg || !engine::CreateDirectories(FolderPath(runtime().services()))) {
        engine::Log::Error("Notebook: the picture could not be kept");
        return;
    }
    const std::string file = std::to_string(next) + ".jpg";
    if (!runtime().services().WriteDataFile(FilePath(runtime().services(), file), *jpeg)) return;
    // Advanced only after the file is written, so a failed write leaves the number free for the
    // next attempt.
    ++next;
    pictures.push_back(file);
    // Stores the captured bitmap itself, so the grid can show this picture without reading its
    // file back.
    views->Put(SpriteOf(file), std::move(*view));
    while (pictures.size() > kMaxPictures) {
        // File and bitmap go first because both are found through the name that the erase then
        // removes.
        engine::RemoveFile(FilePath(runtime().services(), pictures.front()));
        views->Remove(SpriteOf(pictures.front()));
        pictures.erase(pictures.begin());
    }
    SaveIndex();
    engine::Log::InfoF("Notebook: kept picture {} ({} bytes, {} of {})", file, jpeg->size(), pictures.size(),
                       kMaxPictures);
}

// Makes sure the picture service holds the file's bitmap, and returns false when the picture
// cannot be used. A bitmap already held is accepted without touching the disk, so each file is
// normally decoded once.
bool Notebook::EnsureDecoded(const std::string& file) {
    const std::string sprite = SpriteOf(file);
    engine::ViewPictures* views = runtime().services().views;
    if (views && views->Find(sprite)) return true;
    const engine::FileRead read = engine::ReadFileLimited(FilePath(runtime().services(), file), kMaxPictureBytes);
    std::optional<engine::Bitmap> bitmap;  // (not a ?: with nullopt: GCC's -O3 then warns of an uninitialised move)
    if (read.Ok()) bitmap = engine::DecodeImage(read.content);
    // Only pictures of the size the camera takes: a swapped-in file of any other size is not one.
    if (bitmap && (bitmap->width != kPictureSize.x || bitmap->height != kPictureSize.y)) bitmap.reset();
    if (!bitmap) {
        engine::Log::ErrorF("Notebook: the picture {} is missing or damaged; dropped from the notebook",
                            FilePath(runtime().services(), file));
        return false;
    }
    if (views) views->Put(sprite, std::move(*bitmap));
    return true;
}

// Drops unusable pictures first, since the places are worked out from the final count. With three
// pictures and five places, places 0, 1 and 2 show entries 2, 1 and 0, and places 3 and 4 are
// hidden.
void Notebook::ShowGrid() {
    const std::size_t before = pictures.size();
    pictures.erase(std::remove_if(pictures.begin(), pictures.end(),
                                  [this](const std::string& file) { return !EnsureDecoded(file); }),
                   pictures.end());
    // Written only when something was dropped, so merely opening the notebook does not rewrite the
    // list.
    if (pictures.size() != before) SaveIndex();
    for (std::size_t place = 0; place < photos.size(); ++place) {
        const bool kept = place < pictures.size();
        SetShown(photos[place], kept);
        if (!kept || !photos[place]) continue;
        if (auto* image = photos[place]->GetComponent<engine::Image>())
            image->sprite = SpriteOf(pictures[pictures.size() - 1 - place]);
    }
    SetShown(emptyNote, pictures.empty());
}

// The viewer is hidden as well, so the notebook opens on the grid and not on a picture left open
// earlier.
void Notebook::OnClickNotebook() {
    SetShown(notebookPanel, true);
    SetShown(viewer, false);
    ShowGrid();
    engine::Log::InfoF("Notebook: {} pictures", pictures.size());
}

void Notebook::OnClickNotebookClose() {
    SetShown(viewer, false);
    SetShown(notebookPanel, false);
}

void Notebook::OnClickPhoto(int place) {
    // Guards the index below against a place number from scene data that has no picture behind it.
    if (place < 0 || static_cast<std::size_t>(place) >= pictures.size()) return;
    // The same newest-first mapping as in ShowGrid; the two must change together or a tap opens a
    // different picture from the one shown.
    const std::string& file = pictures[pictures.size() - 1 - static_cast<std::size_t>(place)];
    if (viewerImage) viewerImage->sprite = SpriteOf(file);
    SetShown(viewer, true);
    engine::Log::InfoF("Notebook: showing picture {}", file);
}

void Notebook::OnClickViewer() { SetShown(viewer, false); }

// Static, so it also works when no notebook exists in the scene: the names then come from the list
// on disk. A live instance is emptied first, so its grid does not refer to removed pictures.
void Notebook::ClearAll(const engine::Services& services) {
    const std::string folder = FolderPath(services);
    const std::string index = engine::PathJoin(folder, INDEX_KEY);
    if (instance) {
        if (services.views)
            for (const std::string& file : instance->pictures) services.views->Remove(SpriteOf(file));
        instance->pictures.clear();
    }
    // With no list file there are no names to remove, and no empty list is written.
    if (!engine::FileExists(index)) return;
    // What the list names, then the list: a picture it does not name is not the notebook's.
    if (const std::optional<PictureList> list = ReadPictureList(index, /*log=*/false))
        for (const std::string& file : list->pictures) {
            engine::RemoveFile(engine::PathJoin(folder, file));
            if (services.views) services.views->Remove(SpriteOf(file));
        }
    // An empty list rather than none: on the web, a write is what carries the removals to storage.
    services.WriteDataFile(index, nlohmann::json{{"pictures", nlohmann::json::array()}, {"next", 1}}.dump());
    engine::Log::Info("Notebook: cleared for a new game");
}

// OnClickPhoto takes an int, the place on the grid, so whatever binds it must supply that number;
// the other handlers take no argument.
ENGINE_REGISTRATION(Notebook, registry) {
    registry.Register<Notebook>("Notebook")
        .Field("notebookPanel", &Notebook::notebookPanel)
        .Field("photos", &Notebook::photos)
        .Field("emptyNote", &Notebook::emptyNote)
        .Field("viewer", &Notebook::viewer)
        .Field("viewerImage", &Notebook::viewerImage)
        .Handler("OnClickCamera", &Notebook::OnClickCamera)
        .Handler("OnClickNotebook", &Notebook::OnClickNotebook)
        .Handler("OnClickNotebookClose", &Notebook::OnClickNotebookClose)
        .Handler("OnClickPhoto", &Notebook::OnClickPhoto)
        .Handler("OnClickViewer", &Notebook::OnClickViewer);
}

}  // namespace game

#include "Scripts/SaveManager/SaveManager.h"

#include <cassert>
#include <filesystem>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {

// The save record keeps one flag per value, by index.
static_assert(engine::kEnumCount<SaveManager::GimmickFlag> == kGimmickFlagCount);

// Callers pass real enumeration values (below Max); anything else is a programmer's mistake,
// which asserts, and in a release build reads as false and sets nothing.
template <typename E, std::size_t N>
bool InRange(E value, const std::array<bool, N>&) {
    const auto raw = static_cast<long long>(value);
    const bool inRange = raw >= 0 && static_cast<std::size_t>(raw) < N;
    assert(inRange && "SaveManager: pass a real enumeration value (below Max) as the flag");
    return inRange;
}

// What stands at a name, a link itself and not what it points to; an error reads as none.
std::filesystem::file_type TypeAt(const std::string& path, std::error_code& error) {
    return std::filesystem::symlink_status(path, error).type();
}

// A first free name beside the save: SaveData.json.bad, then .bad2, .bad3, ... so that an
// earlier unreadable file kept aside is not replaced by a later one.
// Anything at all at a name (a file, a folder, a link, even a dangling one) takes it.
bool NameTaken(const std::string& path) {
    std::error_code error;
    return TypeAt(path, error) != std::filesystem::file_type::not_found;
}

std::string AsideName(const std::string& path) {
    std::string candidate = path + ".bad";
    for (int n = 2; NameTaken(candidate) && n < 1000; ++n) candidate = path + ".bad" + std::to_string(n);
    return candidate;
}

// What stands at the save's name when it is not a plain file, for the log; empty for a plain
// file or nothing. A link is not followed: the record is the file in the data folder, and a
// save must never be written to wherever a link points.
std::string NotAPlainFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    switch (TypeAt(path, error)) {
        case fs::file_type::not_found:
        case fs::file_type::regular:
            return {};
        case fs::file_type::directory:
            return "it is a folder, not a file";
        case fs::file_type::symlink:
            return "it is a link, not a file";
        case fs::file_type::fifo:
            return "it is a named pipe, not a file";
        default:
            return error ? "it cannot be examined: " + error.message() : "it is not a plain file";
    }
}

// The player's old progress is never destroyed silently: a file that is not a save record at
// all is moved aside before the next save writes a fresh one over its name.
void KeepAside(engine::Logger& log, const std::string& path, const std::string& why) {
    const std::string aside = AsideName(path);
    if (engine::RenameFile(log, path, aside)) {
        log.ErrorF("Save file {} is unusable ({}); kept as {}, starting from a blank record", path, why, aside);
    } else {
        log.ErrorF("Save file {} is unusable ({}) and could not be kept aside; starting from a blank record", path,
                   why);
    }
}

}  // namespace

void SaveManager::Awake() {
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    Load();
}

void SaveManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SaveManager::Load() {
    saveData = SaveData{};
    const std::string path = ShowSavePath(SAVE_KEY);
    logger().Info(path);
    // No save is being written now (every write finishes before it returns), so a temporary
    // file beside the save is one a killed process left behind.
    engine::RemoveStaleTemporaryFiles(logger(), path);
    if (const std::string what = NotAPlainFile(path); !what.empty()) {
        KeepAside(logger(), path, what);
        return;
    }
    engine::FileRead file = engine::ReadFileLimited(path, kMaxSaveFileBytes);
    if (file.status == engine::FileRead::Status::Missing) return;
    if (!file.Ok()) {
        KeepAside(logger(), path,
                  file.status == engine::FileRead::Status::TooLarge ? fmt::format("{} for a save file", file.problem)
                                                                    : file.problem);
        return;
    }
    SaveDataReadResult read = SaveDataFromJson(file.content);
    if (!read.parsed) {
        KeepAside(logger(), path, read.problems.empty() ? std::string("not a save record") : read.problems.front());
        return;
    }
    for (const std::string& problem : read.problems) logger().ErrorF("Save file {}: {}", path, problem);
    saveData = read.data;
}

void SaveManager::Save() {
    const std::string path = ShowSavePath(SAVE_KEY);
    // Everything the player did is in saveData: write it, whatever became of the file.
    if (!NameTaken(path)) logger().ErrorF("Save file {} was missing; writing the record held in memory", path);
    WriteRecord();
}

void SaveManager::WriteRecord() {
    const std::string path = ShowSavePath(SAVE_KEY);
    // A folder would make every save fail, and a link would be replaced by the save without
    // a word: whatever it is, it is kept aside and the record is written as a plain file.
    if (const std::string what = NotAPlainFile(path); !what.empty()) KeepAside(logger(), path, what);
    runtime().services().WriteDataFile(path, SaveDataToJson(saveData));
}

std::string SaveManager::ShowSavePath(std::string_view fileName) const {
    return runtime().services().DataFile(fileName);
}

void SaveManager::CreateNewData() {
    saveData = SaveData{};
    WriteRecord();
}

bool SaveManager::HasSaveData() const {
    std::error_code error;
    return TypeAt(ShowSavePath(SAVE_KEY), error) == std::filesystem::file_type::regular;
}

void SaveManager::SetAcquisitionItemFlag(Item::Type item) {
    if (!InRange(item, saveData.getItems)) return;
    saveData.getItems[static_cast<std::size_t>(item)] = true;
    Save();
}

bool SaveManager::GetAcquisitionItemFlag(Item::Type item) const {
    return InRange(item, saveData.getItems) && saveData.getItems[static_cast<std::size_t>(item)];
}

void SaveManager::SetUsedItemFlag(Item::Type item) {
    if (!InRange(item, saveData.usedItems)) return;
    saveData.usedItems[static_cast<std::size_t>(item)] = true;
    Save();
}

bool SaveManager::GetUsedItemFlag(Item::Type item) const {
    return InRange(item, saveData.usedItems) && saveData.usedItems[static_cast<std::size_t>(item)];
}

void SaveManager::SetGimmickFlag(GimmickFlag flag) {
    if (!InRange(flag, saveData.gimmick)) return;
    saveData.gimmick[static_cast<std::size_t>(flag)] = true;
    Save();
}

bool SaveManager::GetGimmickFlag(GimmickFlag flag) const {
    return InRange(flag, saveData.gimmick) && saveData.gimmick[static_cast<std::size_t>(flag)];
}

std::string_view SaveManager::GimmickFlagName(GimmickFlag flag) {
    if (flag == GimmickFlag::Max) return "Max";
    return engine::EnumName(flag);
}

const std::array<std::string_view, kGimmickFlagCount>& SaveManager::GimmickFlagNames() {
    return engine::kEnumNames<GimmickFlag>;
}

ENGINE_REGISTRATION(SaveManager, registry) {
    registry.Register<SaveManager>("SaveManager")
        .Handler("Load", &SaveManager::Load)
        .Handler("CreateNewData", &SaveManager::CreateNewData);
}

}  // namespace game

// The save reader: the record's text as SaveDataFromJson reads it, and the file as the save
// manager loads it at a start. Whatever the bytes, nothing crashes, a clean record reads back
// as written, and the player's bytes are never lost: the file either stays as it was or is
// kept aside whole.

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "Scripts/SaveManager/SaveData.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "bench/fuzz/FuzzSupport.h"
#include "engine/core/Files.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace {

std::optional<std::string> Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);

    const game::SaveDataReadResult read = game::SaveDataFromJson(text);
    if (read.parsed && read.problems.empty()) {
        const game::SaveDataReadResult again = game::SaveDataFromJson(game::SaveDataToJson(read.data));
        fuzz::Check(again.parsed && again.problems.empty() && again.data == read.data,
                    "a clean record does not read back as it was written");
    }

    const std::filesystem::path& folder = fuzz::Scratch::Folder();
    const std::filesystem::path path = folder / std::string(game::SaveManager::SAVE_KEY);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine::Services services;
    services.dataFolder = folder.string();
    engine::Runtime runtime(std::move(services));
    engine::Scene scene(runtime, "Fuzz");
    game::SaveManager& manager = scene.CreateObject("SaveManager").AddComponent<game::SaveManager>();
    manager.Load();
    int copies = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (Bytes(entry.path()) == std::string(text)) ++copies;
    fuzz::Check(copies == 1, "the save file's bytes are not kept exactly once (in place or aside)");
    fuzz::Scratch::Empty();
    return 0;
}

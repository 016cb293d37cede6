#include "Scripts/SaveManager/SaveData.h"

#include <fmt/format.h>

#include "engine/scene/DataReader.h"

namespace game {

namespace {

template <std::size_t N>
void AppendArray(std::string& out, std::string_view key, const std::array<bool, N>& values) {
    out += '"';
    out += key;
    out += "\":[";
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) out += ',';
        out += values[i] ? "true" : "false";
    }
    out += ']';
}

// The record's three keys, in the order they are written, each with its array.
template <typename Visit>
void ForEachKey(Visit&& visit) {
    visit("getItems", &SaveData::getItems);
    visit("usedItems", &SaveData::usedItems);
    visit("gimmick", &SaveData::gimmick);
}

// The record as it is read: its three keys, each an array of true and false of the length
// the game keeps (engine::ReadFlags says how other lengths are read).
const engine::DefinitionFields<SaveData> kRecord = [] {
    engine::DefinitionFields<SaveData> fields;
    ForEachKey([&fields](const char* key, auto member) {
        engine::DefinitionFields<SaveData> more = std::move(fields).Flags(key, member);
        fields = std::move(more);
    });
    return fields;
}();

}  // namespace

std::string SaveDataToJson(const SaveData& data) {
    std::string out;
    out.reserve(400);
    out += '{';
    ForEachKey([&](const char* key, auto member) {
        if (out.size() > 1) out += ',';
        AppendArray(out, key, data.*member);
    });
    out += '}';
    return out;
}

SaveDataReadResult SaveDataFromJson(std::string_view text) {
    SaveDataReadResult result;
    if (text.size() > kMaxSaveFileBytes) {
        result.problems.push_back(fmt::format("SaveData.json: {} bytes, more than the {} a save file may hold",
                                              text.size(), kMaxSaveFileBytes));
        return result;
    }
    // Strict: the game writes the file and nothing else should; no comments, no key twice.
    engine::DataValue root;
    std::string error;
    if (!engine::ParseDataValue(text, "SaveData.json", root, error, /*allowComments=*/false,
                                /*rejectDuplicateKeys=*/true)) {
        result.problems.push_back(error);
        return result;
    }
    if (!root.IsObject()) {
        result.problems.push_back(fmt::format("SaveData.json: expected an object, found {}", root.JsonTypeName()));
        return result;
    }
    std::vector<std::string> problems;
    engine::DataContext context([&problems](const std::string& where, const std::string& message) {
        problems.push_back(fmt::format("{}: {}", where, message));
    });
    if (!kRecord.ReadRecord(root, context, result.data, "missing: the file is no save record")) {
        // No save record: what refused it (the last line; reading stops there) is all there is to say.
        result.data = SaveData{};
        result.problems.push_back("SaveData.json: " + problems.back());
        return result;
    }
    result.parsed = true;
    result.problems = std::move(problems);
    return result;
}

}  // namespace game

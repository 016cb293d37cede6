#include "Scripts/SaveManager/SaveData.h"

#include <algorithm>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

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

// A key of a save record: an array of true and false.
bool IsFlagArray(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_array() &&
           std::all_of(found->begin(), found->end(), [](const nlohmann::json& entry) { return entry.is_boolean(); });
}

// An array of another length is read as far as it goes and never beyond: a short one is
// padded with false, the extra entries of a long one are ignored.
template <std::size_t N>
void ReadArray(const nlohmann::json& array, const char* key, std::array<bool, N>& out,
               std::vector<std::string>& problems) {
    const std::size_t size = array.size();
    for (std::size_t i = 0; i < size && i < N; ++i) out[i] = array[i].get<bool>();
    if (size < N) problems.push_back(fmt::format("{}: {} entries instead of {}; the rest read as false", key, size, N));
    if (size > N) problems.push_back(fmt::format("{}: {} entries instead of {}; the extra ones ignored", key, size, N));
}

// The record's three keys, in the order they are written, each with its array.
template <typename Data, typename Visit>
void ForEachKey(Data& data, Visit&& visit) {
    visit("getItems", data.getItems);
    visit("usedItems", data.usedItems);
    visit("gimmick", data.gimmick);
}

}  // namespace

std::string SaveDataToJson(const SaveData& data) {
    std::string out;
    out.reserve(400);
    out += '{';
    ForEachKey(data, [&out](const char* key, const auto& values) {
        if (out.size() > 1) out += ',';
        AppendArray(out, key, values);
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
    nlohmann::json json;
    std::string error;
    if (!engine::ParseJson(text, "SaveData.json", json, &error, /*allowComments=*/false,
                           /*rejectDuplicateKeys=*/true)) {
        result.problems.push_back(error);
        return result;
    }
    if (!json.is_object()) {
        result.problems.push_back(fmt::format("SaveData.json: expected an object, found {}", json.type_name()));
        return result;
    }
    std::string missing;
    ForEachKey(result.data, [&](const char* key, const auto&) {
        if (missing.empty() && !IsFlagArray(json, key))
            missing = fmt::format(
                "SaveData.json: {}: {}", key,
                json.contains(key) ? "expected an array of true and false" : "missing: the file is no save record");
    });
    if (!missing.empty()) {
        result.problems.push_back(missing);
        return result;
    }
    result.parsed = true;
    ForEachKey(result.data, [&](const char* key, auto& values) { ReadArray(json[key], key, values, result.problems); });
    return result;
}

}  // namespace game

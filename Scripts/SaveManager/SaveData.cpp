#include "Scripts/SaveManager/SaveData.h"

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

// Reads what can be read; whatever cannot stays false, so nothing is ever indexed beyond
// the record's own arrays.
template <std::size_t N>
void ReadArray(const nlohmann::json& object, const char* key, std::array<bool, N>& out,
               std::vector<std::string>& problems) {
    const auto found = object.find(key);
    if (found == object.end()) {
        problems.push_back(fmt::format("{}: missing, read as all false", key));
        return;
    }
    if (!found->is_array()) {
        problems.push_back(fmt::format("{}: expected an array of {} booleans, found {}; read as all false", key, N,
                                       found->type_name()));
        return;
    }
    const std::size_t size = found->size();
    for (std::size_t i = 0; i < size && i < N; ++i) {
        const nlohmann::json& entry = (*found)[i];
        if (entry.is_boolean()) {
            out[i] = entry.get<bool>();
        } else {
            problems.push_back(
                fmt::format("{}[{}]: expected true or false, found {}; read as false", key, i, entry.type_name()));
        }
    }
    if (size < N) problems.push_back(fmt::format("{}: {} entries instead of {}; the rest read as false", key, size, N));
    if (size > N) problems.push_back(fmt::format("{}: {} entries instead of {}; the extra ones ignored", key, size, N));
}

}  // namespace

std::string SaveDataToJson(const SaveData& data) {
    std::string out;
    out.reserve(400);
    out += '{';
    AppendArray(out, "getItems", data.getItems);
    out += ',';
    AppendArray(out, "usedItems", data.usedItems);
    out += ',';
    AppendArray(out, "gimmick", data.gimmick);
    out += '}';
    return out;
}

SaveDataReadResult SaveDataFromJson(std::string_view text) {
    SaveDataReadResult result;
    nlohmann::json json;
    std::string error;
    if (!engine::ParseJson(text, "SaveData.json", json, &error, /*allowComments=*/false)) {
        result.problems.push_back(error);
        return result;
    }
    if (!json.is_object()) {
        result.problems.push_back(fmt::format("SaveData.json: expected an object, found {}", json.type_name()));
        return result;
    }
    result.parsed = true;
    ReadArray(json, "getItems", result.data.getItems, result.problems);
    ReadArray(json, "usedItems", result.data.usedItems, result.problems);
    ReadArray(json, "gimmick", result.data.gimmick, result.problems);
    return result;
}

}  // namespace game

// The room objects' fixtures' readers of the shipped rooms' level data (see RoomObjectScene.h):
// compiled once here, so that no fixture header parses JSON.

#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "tests/Scripts/ZoomObjects/RoomObjectScene.h"

namespace game::testing::room {

// Reads single component fields out of the shipped rooms' JSON as text and turns them into typed
// lists. A depth-first walk finds the field and dumps its value back to JSON text; the int and
// bool readers parse that text a second time and copy its elements. A file that is missing or
// malformed, or a field that is absent, gives an empty string and a line on stderr, and the list
// readers then return an empty list.
std::string ShippedField(const std::string& room, const std::string& componentType, const std::string& field) {
    const std::string path = std::string(TATAMI_CONTENT_DIR) + "/scenes/game/room/" + room + ".json";
    const std::optional<std::string> text = engine::ReadTextFile(path);
    const nlohmann::json data =
        text ? nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true)
             : nlohmann::json();
    std::string found;
    const std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
        // The first match in walk order wins. Empty can stand for "not found yet" because a dumped
        // value has at least one character: even an empty JSON string dumps as two quotes.
        if (!found.empty()) return;
        if (node.is_object()) {
            const auto type = node.find("type");
            // A component of the right type without the field does not end the search, as a later
            // one of that type may have it.
            if (type != node.end() && *type == componentType && node.contains(field)) {
                found = node.at(field).dump();
                return;
            }
        }
        if (node.is_structured())
            for (const auto& child : node) visit(child);
    };
    visit(data);
    if (found.empty())
        std::fprintf(stderr, "%s: no %s with a field %s\n", path.c_str(), componentType.c_str(), field.c_str());
    return found;
}

std::vector<int> ShippedInts(const std::string& room, const std::string& componentType, const std::string& field) {
    const nlohmann::json list =
        nlohmann::json::parse(ShippedField(room, componentType, field), nullptr, /*allow_exceptions=*/false);
    std::vector<int> values;
    // Empty text parses to a discarded value, which is no array, so the list stays empty. Elements
    // that are not integers are dropped and later ones move up: [1, 2.5, 3] gives 1, 3.
    if (list.is_array())
        for (const auto& v : list)
            if (v.is_number_integer()) values.push_back(v.get<int>());
    return values;
}

std::vector<bool> ShippedBools(const std::string& room, const std::string& componentType, const std::string& field) {
    const nlohmann::json list =
        nlohmann::json::parse(ShippedField(room, componentType, field), nullptr, /*allow_exceptions=*/false);
    std::vector<bool> values;
    // Each element keeps its position, and whatever is not a literal true counts as false: [true,
    // 1, null] gives true, false, false.
    if (list.is_array())
        for (const auto& v : list) values.push_back(v == true);
    return values;
}

}  // namespace game::testing::room

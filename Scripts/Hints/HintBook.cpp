#include "Scripts/Hints/HintBook.h"

#include <algorithm>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

namespace game {

bool IsHintSolved(const HintPuzzle& puzzle, const SaveData& save) {
    if (puzzle.gimmick) {
        const auto index = static_cast<std::size_t>(*puzzle.gimmick);
        if (index < save.gimmick.size() && save.gimmick[index]) return true;
    }
    if (puzzle.item) {
        const auto index = static_cast<std::size_t>(*puzzle.item);
        if (index < save.getItems.size() && save.getItems[index]) return true;
    }
    return false;
}

std::optional<std::size_t> ChooseHint(const std::vector<HintPuzzle>& puzzles, const SaveData& save,
                                      std::optional<SubCameraZoomSetter::subCameraPositions> closeUp) {
    if (closeUp) {
        for (std::size_t i = 0; i < puzzles.size(); ++i) {
            const auto& views = puzzles[i].viewpoints;
            if (std::find(views.begin(), views.end(), *closeUp) != views.end() && !IsHintSolved(puzzles[i], save))
                return i;
        }
    }
    for (std::size_t i = 0; i < puzzles.size(); ++i)
        if (!IsHintSolved(puzzles[i], save)) return i;
    return std::nullopt;
}

HintProgressReadResult HintProgressFromJson(std::string_view text) {
    HintProgressReadResult result;
    nlohmann::json root;
    std::string error;
    if (!engine::ParseJson(text, "Hints.json", root, &error, false)) {
        result.problems.push_back(error);
        return result;
    }
    const auto seen = root.is_object() ? root.find("seen") : root.end();
    if (!root.is_object() || seen == root.end() || !seen->is_object()) {
        result.problems.push_back("expected an object with a \"seen\" object of tier counts");
        return result;
    }
    for (const auto& [name, tiers] : seen->items()) {
        if (!tiers.is_number_integer() || tiers.get<long long>() < 1 || tiers.get<long long>() > kHintTierCount) {
            result.problems.push_back(
                fmt::format("seen.{}: expected a tier count from 1 to {}, skipped", name, kHintTierCount));
            continue;
        }
        result.progress[name] = static_cast<int>(tiers.get<long long>());
    }
    return result;
}

std::string HintProgressToJson(const HintProgress& progress) {
    nlohmann::json seen = nlohmann::json::object();
    for (const auto& [name, tiers] : progress) seen[name] = tiers;
    return nlohmann::json{{"seen", seen}}.dump();
}

}  // namespace game

/*
 * Decides which hint applies to the current save and converts the reading progress to and from
 * JSON. ChooseHint tests entries with IsHintSolved, and the two JSON functions mirror each other:
 * what HintProgressToJson writes under "seen" is what HintProgressFromJson expects there. Nothing
 * here touches files or keeps state.
 */
#include "Scripts/Hints/HintBook.h"

#include <algorithm>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/scene/DataReader.h"

namespace game {

// Either flag is enough when an entry has both; an entry with neither never counts as solved. An
// index past the end of the save's list reads as not set.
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
    // The close-up takes precedence over path order. With entry 0 solved and 1 and 2 unsolved, a
    // close-up listed only by entry 2 gives 2, while no close-up gives 1. If all of the close-up's
    // entries are solved, the search falls through to the path.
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
    engine::DataValue root;
    std::string error;
    if (!engine::ParseDataValue(text, "Hints.json", root, error, /*allowComments=*/false)) {
        result.problems.push_back(error);
        return result;
    }
    const auto members = root.MembersByKey();
    const auto seen = members.find("seen");
    if (!root.IsObject() || seen == members.end() || !seen->second->IsObject()) {
        result.problems.push_back("expected an object with a \"seen\" object of tier counts");
        return result;
    }
    engine::DataContext context([&result](const std::string& where, const std::string& message) {
        result.problems.push_back(fmt::format("{}: {}", where, message));
    });
    const engine::DataContext::At at = context.Field("seen");
    for (const auto& [name, tiers] : seen->second->MembersByKey()) {
        // A bad count costs only its own entry: {"Monoire": 2, "Other": 5} keeps Monoire and
        // reports Other. The range test also makes the narrowing to int below lossless.
        if (!tiers->IsInteger() || tiers->AsInteger() < 1 || tiers->AsInteger() > kHintTierCount) {
            const engine::DataContext::At entry = context.Field(name);
            context.Error(fmt::format("expected a tier count from 1 to {}, skipped", kHintTierCount));
            continue;
        }
        result.progress[std::string(name)] = static_cast<int>(tiers->AsInteger());
    }
    return result;
}

std::string HintProgressToJson(const HintProgress& progress) {
    // Starts as an explicit object because a default json value is null: with no progress the text
    // is {"seen":{}}, which the reader accepts.
    nlohmann::json seen = nlohmann::json::object();
    for (const auto& [name, tiers] : progress) seen[name] = tiers;
    return nlohmann::json{{"seen", seen}}.dump();
}

}  // namespace game

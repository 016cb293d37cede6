// The hints of the shipped level: every entry has its three tiers in both languages, every
// answer tier agrees with the lock's answer in the room's data (or names the items the lock
// takes, as the catalogue calls them), and every tier fits the panel's box.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Hints/Hints.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "tests/content/ContentTest.h"
#include "tests/support/TestFonts.h"

namespace game::testing {
namespace {

// A failure here does not stop the caller, which goes on with whatever is returned. For a file
// that cannot be read that is a null value, and the message ends after the path because the parser
// never ran to fill in error.
nlohmann::json ReadContentJson(const std::filesystem::path& path) {
    nlohmann::json out;
    const std::optional<std::string> text = engine::ReadTextFile(path.string());
    std::string error;
    if (!text || !engine::ParseJson(*text, path.string(), out, &error)) ADD_FAILURE() << path << ": " << error;
    return out;
}

// Every component of that type holding that field, anywhere in the value.
void FindComponentFields(const nlohmann::json& v, const std::string& type, const std::string& field,
                         std::vector<nlohmann::json>& out) {
    if (v.is_object()) {
        const auto t = v.find("type");
        // The contains check must come first: reading a missing key from a const json value with
        // [] is undefined. The field's value is copied into out, so the results outlive the
        // document they came from.
        if (t != v.end() && t->is_string() && *t == type && v.contains(field)) out.push_back(v[field]);
        // The walk continues below an object that has just matched, so a component of the same
        // type nested deeper is found too. Strings, numbers and null end the recursion.
        for (const auto& [key, child] : v.items()) FindComponentFields(child, type, field, out);
    } else if (v.is_array()) {
        for (const auto& child : v) FindComponentFields(child, type, field, out);
    }
}

// The answer as a player would read it: each value through the entry's symbols (by index
// for numbers, by name for names; for on/off places the names of the places that are on).
std::string Spell(const nlohmann::json& answer, const nlohmann::json& symbols, const std::string& join) {
    // A value without a matching symbol is spelled as itself. With symbols ["A", "B"], 1 gives "B"
    // and 5 gives "5"; a name missing from a symbols object comes back unchanged.
    auto word = [&](const nlohmann::json& value) -> std::string {
        if (value.is_string()) {
            const std::string name = value.get<std::string>();
            return symbols.is_object() && symbols.contains(name) ? symbols[name].get<std::string>() : name;
        }
        const auto i = value.get<std::size_t>();
        return symbols.is_array() && i < symbols.size() ? symbols[i].get<std::string>() : std::to_string(i);
    };
    // An answer that is already one string is taken whole, without symbols or join.
    if (answer.is_string()) return answer.get<std::string>();
    std::vector<std::string> words;
    for (std::size_t i = 0; i < answer.size(); ++i) {
        if (answer[i].is_boolean()) {
            // For an on/off place the index is what gets spelled, not the value. [false, true,
            // true] with symbols ["a", "b", "c"] and join ", " gives "b, c".
            if (answer[i].get<bool>()) words.push_back(word(nlohmann::json(i)));
        } else {
            words.push_back(word(answer[i]));
        }
    }
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? join : std::string()) + words[i];
    return out;
}

class HintsContentTest : public ContentTest {
protected:
    const std::filesystem::path scenes_ = std::filesystem::path(TATAMI_CONTENT_DIR) / "scenes" / "game";
    // Reads the entries straight from the file, without loading the scene. The puzzles must sit in
    // the first component of HintBook. If there is no such object, the failure is recorded and the
    // empty array makes a loop over the result run zero times.
    nlohmann::json Puzzles() {
        const nlohmann::json part = ReadContentJson(scenes_ / "Hints.json");
        for (const auto& object : part["objects"])
            if (object["name"] == "HintBook") return object["components"][0]["puzzles"];
        ADD_FAILURE() << "no HintBook in Hints.json";
        return nlohmann::json::array();
    }
};

TEST_F(HintsContentTest, EveryHintHasThreeTiersInBothLanguagesAndAUniqueName) {
    LoadContentScene("GameScene");
    ASSERT_NE(Hints::instance, nullptr);
    const auto& puzzles = Hints::instance->puzzles;
    EXPECT_GE(puzzles.size(), 12u);
    std::set<std::string> names;
    for (const HintPuzzle& puzzle : puzzles) {
        // insert reports false in second when the name is already in the set, so the later of two
        // equal names is the one reported.
        EXPECT_TRUE(names.insert(puzzle.name).second) << puzzle.name << " is named twice";
        EXPECT_FALSE(puzzle.titleEn.empty() || puzzle.titleJa.empty()) << puzzle.name;
        EXPECT_FALSE(puzzle.viewpoints.empty()) << puzzle.name << " belongs to no close-up";
        for (std::size_t t = 0; t < puzzle.tiers.size(); ++t) {
            EXPECT_FALSE(puzzle.tiers[t].en.empty()) << puzzle.name << " tier " << t + 1 << " in English";
            EXPECT_FALSE(puzzle.tiers[t].ja.empty()) << puzzle.name << " tier " << t + 1 << " in Japanese";
        }
    }
    // Every mechanism of the level is on the path: a flag no hint marks would be a lock nobody can ask about.
    std::set<SaveManager::GimmickFlag> covered;
    // The gimmick is optional: an entry without one adds nothing, and several entries may share a
    // flag.
    for (const HintPuzzle& puzzle : puzzles)
        if (puzzle.gimmick) covered.insert(*puzzle.gimmick);
    // These flags are listed by hand, so a new one is checked only once it is added here.
    for (const auto flag : {SaveManager::GimmickFlag::OpenedMonoire, SaveManager::GimmickFlag::OpenedJibukuroLeft,
                            SaveManager::GimmickFlag::OpenedJibukuroRight, SaveManager::GimmickFlag::OpendPuzzleBox,
                            SaveManager::GimmickFlag::OpenedOshiire, SaveManager::GimmickFlag::OpendExitFusuma})
        EXPECT_TRUE(covered.count(flag)) << SaveManager::GimmickFlagName(flag) << " has no hint";
}

// An answer comes in one of two forms: a list of item types, looked up in the catalogue, or a
// component and field, looked up in the room files. Either way the third tier's text must contain
// the result in both languages.
TEST_F(HintsContentTest, EveryAnswerTierAgreesWithTheLevelData) {
    std::vector<nlohmann::json> rooms;
    for (const auto& entry : std::filesystem::directory_iterator(scenes_ / "room"))
        rooms.push_back(ReadContentJson(entry.path()));
    const nlohmann::json catalogue = ReadContentJson(scenes_ / "Items.json");
    std::vector<nlohmann::json> records;
    FindComponentFields(catalogue, "ItemDatabaseEntity", "items", records);
    // Exactly one item list must exist, since the item lookup below reads only records[0].
    ASSERT_EQ(records.size(), 1u);

    for (const auto& puzzle : Puzzles()) {
        const std::string name = puzzle["name"];
        SCOPED_TRACE(name);
        ASSERT_TRUE(puzzle.contains("answer")) << name << " says nowhere what its answer is";
        const nlohmann::json& answer = puzzle["answer"];
        const std::string en = puzzle["tiers"][2]["en"], ja = puzzle["tiers"][2]["ja"];
        if (answer.contains("items")) {
            for (const auto& item : answer["items"]) {
                // Points into records[0], which stays unchanged for the rest of the test, so the
                // pointer remains valid.
                const nlohmann::json* record = nullptr;
                for (const auto& r : records[0])
                    if (r.is_object() && r["type"] == item) record = &r;
                ASSERT_NE(record, nullptr) << item << " is not in the catalogue";
                const std::string itemEn = (*record)["itemEnglishName"], itemJa = (*record)["itemJapaneseName"];
                // A substring match leaves the sentence around the name free, but the name must
                // match the catalogue letter for letter.
                EXPECT_NE(en.find(itemEn), std::string::npos) << "\"" << en << "\" does not name " << itemEn;
                EXPECT_NE(ja.find(itemJa), std::string::npos) << "\"" << ja << "\" does not name " << itemJa;
            }
            // An item answer is finished here; the lookup below needs a component and a field.
            continue;
        }
        std::vector<nlohmann::json> found;
        for (const auto& room : rooms) FindComponentFields(room, answer["component"], answer["field"], found);
        // The count runs over all room files together. None means the component or field named by
        // the hint is not there; two would leave it open which one is the answer.
        ASSERT_EQ(found.size(), 1u) << answer["component"] << "." << answer["field"] << " should be in one place";
        // Symbols and join may be left out. The values then stand as they are and run together, so
        // [3, 1, 4] is looked for as "314".
        const std::string spelledEn =
            Spell(found[0], answer.value("symbolsEn", nlohmann::json()), answer.value("joinEn", ""));
        const std::string spelledJa =
            Spell(found[0], answer.value("symbolsJa", nlohmann::json()), answer.value("joinJa", ""));
        EXPECT_NE(en.find(spelledEn), std::string::npos) << "\"" << en << "\" does not say " << spelledEn;
        EXPECT_NE(ja.find(spelledJa), std::string::npos) << "\"" << ja << "\" does not say " << spelledJa;
    }
}

// A hint tier spilling out of its box would run into the next tier on the phone, at either text size.
TEST_F(HintsContentTest, EveryTierFitsThePanel) {
    const std::shared_ptr<const engine::Font> font =
        engine::Font::LoadGameFont(logger_, game::testing::TestFontPaths(logger_));
    // Without a font nothing can be measured, so the test counts as skipped, not failed.
    if (!font) GTEST_SKIP() << "no font on this machine";
    // Lays the text out in the box's own size, font size and alignment, so the box must belong to
    // the scene loaded at that moment.
    auto fits = [&](const engine::Ref<engine::Text>& box, const std::string& text) {
        const glm::vec2 size = box->gameObject().GetComponent<engine::RectTransform>()->CanvasRect().size();
        engine::TextStyle style;
        style.size = box->ShownFontSize() * engine::kTextSizeMargin;
        style.anchor = box->alignment;
        const engine::TextLayout layout = engine::LayoutText(*font, text, size, style);
        constexpr float kSlack = 0.5f;
        // All four edges are checked because the alignment decides which side a long text spills
        // over. In a box 300 wide, the text may span -0.5 to 300.5.
        const bool inside = layout.min.x >= -kSlack && layout.min.y >= -kSlack && layout.max.x <= size.x + kSlack &&
                            layout.max.y <= size.y + kSlack;
        EXPECT_TRUE(inside) << "\"" << text << "\" needs " << layout.max.x - layout.min.x << " x "
                            << layout.max.y - layout.min.y << " in " << size.x << " x " << size.y;
    };
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large text" : "normal text");
        // The setting is written before the scene is loaded, and the scene is loaded anew for each
        // size, so the boxes are measured under the setting being tested.
        settings_.SetInt("TextSize", large ? 1 : 0);
        LoadContentScene("GameScene");
        ASSERT_NE(Hints::instance, nullptr);
        const Hints& hints = *Hints::instance;
        // Guards the indexing of tierTexts below, which runs up to kHintTierCount - 1.
        ASSERT_EQ(hints.tierTexts.size(), static_cast<std::size_t>(kHintTierCount));
        // The message for a finished game is measured against the first tier's box.
        fits(hints.tierTexts[0], hints.allSolved.en + "\n" + hints.allSolved.ja);
        for (const HintPuzzle& puzzle : hints.puzzles) {
            fits(hints.titleText, puzzle.titleEn + " / " + puzzle.titleJa);
            // Each box has to hold the English and the Japanese text together, one below the
            // other.
            for (int t = 0; t < kHintTierCount; ++t)
                fits(hints.tierTexts[t], puzzle.tiers[t].en + "\n" + puzzle.tiers[t].ja);
        }
    }
}

}  // namespace
}  // namespace game::testing

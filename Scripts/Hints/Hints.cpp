/*
 * Runs the hint panel: it picks a hint, shows the tiers read so far and stores how far the player
 * got. OnClickHint sets shown_, which OnClickHintNext and ShowTiers use as their index into
 * puzzles, and OnClickHintClose clears it. The tier counts live in progress, keyed by hint name;
 * they are loaded in Awake and written whenever one rises. The lower half reads the puzzles from
 * scene data and registers the component.
 */
#include "Scripts/Hints/Hints.h"

#include <algorithm>
#include <string>

#include "Scripts/Cameras/CameraManager.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {

// The close-up the player stands in, if any: the back arrow is shown exactly while the
// close-up camera is.
std::optional<SubCameraZoomSetter::subCameraPositions> CurrentCloseUp() {
    // Each object on the way may be absent, and then the player counts as standing in no close-up,
    // so the hint is chosen by path order alone.
    const CameraManager* cameras = CameraManager::instance;
    if (!cameras || !cameras->backArrow || !cameras->backArrow->activeSelf()) return std::nullopt;
    if (!SubCameraZoomSetter::instance) return std::nullopt;
    return SubCameraZoomSetter::instance->shownPosition;
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (text) text->text = std::move(value);
}

}  // namespace

void Hints::Awake() {
    // A second Hints destroys its own object and returns before loading, so the first one stays
    // the instance.
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    LoadProgress();
}

void Hints::Start() { SetShown(hintPanel, false); }

void Hints::OnDestroy() {
    // The test keeps a duplicate's destruction from clearing the pointer to the surviving
    // instance.
    if (instance == this) instance = nullptr;
}

void Hints::LoadProgress() {
    // Cleared first, so each early return below leaves an empty map, meaning no tier of any hint
    // has been read.
    progress.clear();
    const std::string path = runtime().services().DataFile(PROGRESS_KEY);
    // A few bytes per hint; anything near the cap is not the game's file.
    constexpr std::size_t kMaxBytes = 64 * 1024;
    const engine::FileRead file = engine::ReadFileLimited(path, kMaxBytes);
    // No file is the normal state before the first hint is opened, so it is not logged as an
    // error.
    if (file.status == engine::FileRead::Status::Missing) return;
    if (!file.Ok()) {
        logger().ErrorF("Hint file {} is unusable ({}); every hint starts at its first tier", path, file.problem);
        return;
    }
    HintProgressReadResult read = HintProgressFromJson(file.content);
    // Skipped entries are logged but the good ones are still taken over. SaveProgress writes the
    // map as a whole, so a skipped entry is not part of the next write.
    for (const std::string& problem : read.problems) logger().ErrorF("Hint file {}: {}", path, problem);
    progress = std::move(read.progress);
}

void Hints::SaveProgress() const {
    runtime().services().WriteDataFile(runtime().services().DataFile(PROGRESS_KEY), HintProgressToJson(progress));
}

void Hints::OnClickHint() {
    const SaveData blank;
    // Without a SaveManager a default record stands in, so the button still works.
    const SaveData& save = SaveManager::instance ? SaveManager::instance->saveData : blank;
    // Chosen anew at each opening, since locks may have been opened or the view changed in the
    // meantime.
    shown_ = ChooseHint(puzzles, save, CurrentCloseUp());
    SetShown(hintPanel, true);
    if (!shown_) {
        logger().Info("Hint: every lock is open");
        SetText(titleText, "");
        // The first text carries the closing message, and the others are emptied because they may
        // still hold tiers of an earlier hint.
        for (std::size_t i = 0; i < tierTexts.size(); ++i)
            SetText(tierTexts[i], i == 0 ? allSolved.en + "\n" + allSolved.ja : std::string());
        SetShown(nextButton, false);
        runtime().services().GetPlatform().Announce(allSolved.en + "\n" + allSolved.ja);
        return;
    }
    const HintPuzzle& puzzle = puzzles[*shown_];
    // The lookup inserts 0 for a hint not opened before, which the next test raises to 1 and
    // saves. A hint read earlier keeps its count, so reopening it writes nothing. Entries with the
    // same name would share one count.
    int& seen = progress[puzzle.name];
    if (seen < 1) {
        seen = 1;
        SaveProgress();
    }
    logger().InfoF("Hint {}: tier {} of {}", puzzle.name, seen, kHintTierCount);
    ShowTiers();
}

void Hints::OnClickHintNext() {
    // shown_ is empty while the panel is closed or every lock is open; there is no tier to advance
    // then.
    if (!shown_) return;
    const HintPuzzle& puzzle = puzzles[*shown_];
    int& seen = progress[puzzle.name];
    if (seen >= kHintTierCount) return;
    // One tap opens one more tier: a count of 1 becomes 2, is saved, and ShowTiers then fills the
    // first two texts. At 3 the return above stops both the count and the write.
    seen = std::max(seen, 0) + 1;
    SaveProgress();
    logger().InfoF("Hint {}: tier {} of {}", puzzle.name, seen, kHintTierCount);
    ShowTiers();
}

void Hints::OnClickHintClose() {
    shown_.reset();
    SetShown(hintPanel, false);
}

// Requires shown_ to hold an index; both callers make sure of it. It draws the panel from the
// stored count alone, so it serves first openings, reopenings and the next tier alike.
void Hints::ShowTiers() {
    const HintPuzzle& puzzle = puzzles[*shown_];
    const int seen = progress[puzzle.name];
    SetText(titleText, puzzle.titleEn + " / " + puzzle.titleJa);
    for (std::size_t i = 0; i < tierTexts.size(); ++i) {
        // With seen at 2, indexes 0 and 1 are open and index 2 is emptied. The size test covers a
        // scene with more texts than tiers.
        const bool open = i < puzzle.tiers.size() && static_cast<int>(i) < seen;
        SetText(tierTexts[i], open ? puzzle.tiers[i].en + "\n" + puzzle.tiers[i].ja : std::string());
    }
    SetShown(nextButton, seen < kHintTierCount);
    // A screen reader reads the tier just opened.
    if (seen >= 1 && seen <= kHintTierCount) {
        // The count is one more than the newest tier's index: seen 2 announces tiers[1]. The range
        // test above keeps this index within the array.
        const HintTier& newest = puzzle.tiers[static_cast<std::size_t>(seen - 1)];
        runtime().services().GetPlatform().Announce(puzzle.titleEn + " / " + puzzle.titleJa + "\n" + newest.en + "\n" +
                                                    newest.ja);
    }
}

namespace {

bool ReadTier(const engine::DataValue& v, engine::LoadContext& ctx, HintTier& out) {
    if (!v.IsObject()) {
        ctx.Error("expected a hint tier ({ \"en\": ..., \"ja\": ... }), found " + v.Describe());
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : v.AsObject()) {
        if (key == "en") {
            // The read stands left of "&& ok" so that it runs even after an earlier failure;
            // swapped, the first error would hide the later ones.
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.en) && ok;
        } else if (key == "ja") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.ja) && ok;
        } else {
            ctx.Error("unknown hint tier field " + key);
            ok = false;
        }
    }
    return ok;
}

// One hint: its name, title, the flag or item that marks it solved, its close-ups and three
// tiers. "answer" tells the content checks where the lock's answer is; the game has no use for it.
bool ReadPuzzle(const engine::DataValue& v, engine::LoadContext& ctx, HintPuzzle& out) {
    if (!v.IsObject()) {
        ctx.Error("expected a hint (an object), found " + v.Describe());
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : v.AsObject()) {
        if (key == "name") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.name) && ok;
        } else if (key == "titleEn") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.titleEn) && ok;
        } else if (key == "titleJa") {
            ok = engine::FieldReader<std::string>::Read(value, ctx, out.titleJa) && ok;
        } else if (key == "gimmick") {
            SaveManager::GimmickFlag flag{};
            ok = engine::FieldReader<SaveManager::GimmickFlag>::Read(value, ctx, flag) && ok;
            // Set even when the read failed: ok carries the failure, and the closing check does
            // not add a second message about a missing flag.
            out.gimmick = flag;
        } else if (key == "item") {
            Item::Type item{};
            ok = engine::FieldReader<Item::Type>::Read(value, ctx, item) && ok;
            out.item = item;
        } else if (key == "viewpoints") {
            ok = engine::FieldReader<std::vector<SubCameraZoomSetter::subCameraPositions>>::Read(value, ctx,
                                                                                                 out.viewpoints) &&
                 ok;
        } else if (key == "tiers") {
            // The length must match exactly, because the loop below indexes the list by the size
            // of out.tiers.
            if (!value.IsArray() || value.AsArray().size() != out.tiers.size()) {
                ctx.Error("expected a list of " + std::to_string(out.tiers.size()) + " hint tiers, found " +
                          value.Describe());
                ok = false;
                // Goes on to the remaining members so that their errors are reported too.
                continue;
            }
            for (std::size_t i = 0; i < out.tiers.size(); ++i)
                ok = ReadTier(value.AsArray()[i], ctx, out.tiers[i]) && ok;
        } else if (key != "answer") {
            ctx.Error("unknown hint field " + key);
            ok = false;
        }
    }
    // Tested after the loop, since members can come in any order. Progress is keyed by the name,
    // and without a flag or item the hint could never be solved and would block those after it on
    // the path.
    if (out.name.empty() || (!out.gimmick && !out.item)) {
        ctx.Error("a hint needs a name and a gimmick flag or an item that marks it solved");
        ok = false;
    }
    return ok;
}

}  // namespace

ENGINE_REGISTRATION(Hints, registry) {
    registry.Register<Hints>("Hints")
        .Custom("puzzles",
                [](Hints& hints, const engine::DataValue& v, engine::LoadContext& ctx) {
                    if (!v.IsArray()) {
                        ctx.Error("expected a list of hints, found " + v.Describe());
                        return false;
                    }
                    // Starts from fresh entries, so nothing from an earlier list remains. The
                    // order of the list is kept, and ChooseHint depends on it.
                    hints.puzzles.assign(v.AsArray().size(), HintPuzzle{});
                    bool ok = true;
                    for (std::size_t i = 0; i < hints.puzzles.size(); ++i)
                        ok = ReadPuzzle(v.AsArray()[i], ctx, hints.puzzles[i]) && ok;
                    return ok;
                })
        .Custom("allSolved", [](Hints& hints, const engine::DataValue& v,
                                engine::LoadContext& ctx) { return ReadTier(v, ctx, hints.allSolved); })
        .Field("hintPanel", &Hints::hintPanel)
        .Field("titleText", &Hints::titleText)
        .Field("tierTexts", &Hints::tierTexts)
        .Field("nextButton", &Hints::nextButton)
        .Handler("OnClickHint", &Hints::OnClickHint)
        .Handler("OnClickHintNext", &Hints::OnClickHintNext)
        .Handler("OnClickHintClose", &Hints::OnClickHintClose);
}

}  // namespace game

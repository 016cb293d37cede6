#include "Scripts/Hints/Hints.h"

#include <algorithm>
#include <string>

#include "Scripts/Cameras/CameraManager.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {

// The close-up the player stands in, if any: the back arrow is shown exactly while the
// close-up camera is.
std::optional<SubCameraZoomSetter::subCameraPositions> CurrentCloseUp() {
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
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    LoadProgress();
}

void Hints::Start() { SetShown(hintPanel, false); }

void Hints::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Hints::LoadProgress() {
    progress.clear();
    const std::string path = runtime().services().DataFile(PROGRESS_KEY);
    // A few bytes per hint; anything near the cap is not the game's file.
    constexpr std::size_t kMaxBytes = 64 * 1024;
    const engine::FileRead file = engine::ReadFileLimited(path, kMaxBytes);
    if (file.status == engine::FileRead::Status::Missing) return;
    if (!file.Ok()) {
        engine::Log::ErrorF("Hint file {} is unusable ({}); every hint starts at its first tier", path, file.problem);
        return;
    }
    HintProgressReadResult read = HintProgressFromJson(file.content);
    for (const std::string& problem : read.problems) engine::Log::ErrorF("Hint file {}: {}", path, problem);
    progress = std::move(read.progress);
}

void Hints::SaveProgress() const {
    runtime().services().WriteDataFile(runtime().services().DataFile(PROGRESS_KEY), HintProgressToJson(progress));
}

void Hints::OnClickHint() {
    const SaveData blank;
    const SaveData& save = SaveManager::instance ? SaveManager::instance->saveData : blank;
    shown_ = ChooseHint(puzzles, save, CurrentCloseUp());
    SetShown(hintPanel, true);
    if (!shown_) {
        engine::Log::Info("Hint: every lock is open");
        SetText(titleText, "");
        for (std::size_t i = 0; i < tierTexts.size(); ++i)
            SetText(tierTexts[i], i == 0 ? allSolved.en + "\n" + allSolved.ja : std::string());
        SetShown(nextButton, false);
        runtime().services().GetPlatform().Announce(allSolved.en + "\n" + allSolved.ja);
        return;
    }
    const HintPuzzle& puzzle = puzzles[*shown_];
    int& seen = progress[puzzle.name];
    if (seen < 1) {
        seen = 1;
        SaveProgress();
    }
    engine::Log::InfoF("Hint {}: tier {} of {}", puzzle.name, seen, kHintTierCount);
    ShowTiers();
}

void Hints::OnClickHintNext() {
    if (!shown_) return;
    const HintPuzzle& puzzle = puzzles[*shown_];
    int& seen = progress[puzzle.name];
    if (seen >= kHintTierCount) return;
    seen = std::max(seen, 0) + 1;
    SaveProgress();
    engine::Log::InfoF("Hint {}: tier {} of {}", puzzle.name, seen, kHintTierCount);
    ShowTiers();
}

void Hints::OnClickHintClose() {
    shown_.reset();
    SetShown(hintPanel, false);
}

void Hints::ShowTiers() {
    const HintPuzzle& puzzle = puzzles[*shown_];
    const int seen = progress[puzzle.name];
    SetText(titleText, puzzle.titleEn + " / " + puzzle.titleJa);
    for (std::size_t i = 0; i < tierTexts.size(); ++i) {
        const bool open = i < puzzle.tiers.size() && static_cast<int>(i) < seen;
        SetText(tierTexts[i], open ? puzzle.tiers[i].en + "\n" + puzzle.tiers[i].ja : std::string());
    }
    SetShown(nextButton, seen < kHintTierCount);
    // A screen reader reads the tier just opened.
    if (seen >= 1 && seen <= kHintTierCount) {
        const HintTier& newest = puzzle.tiers[static_cast<std::size_t>(seen - 1)];
        runtime().services().GetPlatform().Announce(puzzle.titleEn + " / " + puzzle.titleJa + "\n" + newest.en + "\n" +
                                                    newest.ja);
    }
}

}  // namespace game

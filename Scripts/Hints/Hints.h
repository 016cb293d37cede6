#pragma once
// The free hints: a hint button (on the menu's first page and in the corner of every
// close-up) opens the panel with the hint for the lock the player is on. Tiers are shown one
// after another, each only after the one before; how far the player has read each hint is
// kept in Hints.json in the data folder (never in the save record) and shown again on the
// next opening, also after a restart.

#include <optional>
#include <string_view>
#include <vector>

#include "Scripts/Hints/HintBook.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class Hints : public engine::Component {
public:
    std::vector<HintPuzzle> puzzles;                   // scene data, in the order of the solution path
    HintTier allSolved;                                // scene data: shown once every lock is open
    engine::ObjectRef hintPanel;                       // scene data: the panel, named HintPanel
    engine::Ref<engine::Text> titleText;               // scene data
    std::vector<engine::Ref<engine::Text>> tierTexts;  // scene data: one per tier
    engine::ObjectRef nextButton;                      // scene data: HintNextButton

    HintProgress progress;  // read in the creation step
    static constexpr std::string_view PROGRESS_KEY = "Hints.json";
    static inline Hints* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Handlers of the hint buttons, the next-tier button and the panel's close button.
    void OnClickHint();
    void OnClickHintNext();
    void OnClickHintClose();

    // The hint the panel shows (an index into puzzles); nullopt while closed or when every
    // lock is open.
    std::optional<std::size_t> shownPuzzle() const { return shown_; }

private:
    void LoadProgress();
    void SaveProgress() const;
    void ShowTiers();
    std::optional<std::size_t> shown_;
};

}  // namespace game

#pragma once
// The puzzle box with the side chest: four hanami pieces laid on its plate open its drawer,
// which holds the exit key. Each piece laid and the opening are gimmick flags, so a
// continued game shows the laid pieces (the drawer stays closed until the plate is tapped).

#include <vector>

#include "Scripts/SaveManager/SaveManager.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class PuzzleBox : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> boxCollider;    // the box, seen from the side chest close-up
    engine::Ref<engine::BoxCollider> plateCollider;  // enabled only while the box is in close-up
    engine::ObjectRef boxDrawer;
    engine::ObjectRef ExitKey;  // the pickup of Key00 in the drawer
    engine::ObjectRef cube;     // hidden at start for good
    engine::Signal EnableClickSideChest;
    engine::Signal DisableClickSideChest;
    engine::Signal EnableClickMagagine;
    engine::Signal DisableClickMagagine;
    bool isClickable_puzzleBox = true;
    std::vector<engine::ObjectRef> hanamiPuzzlePieces;  // scene data: the pieces on the plate, by index
    // One flag per piece index. There is no PutPuzzle02: pieces 2 and 3 are PutPuzzle03/04.
    std::vector<SaveManager::GimmickFlag> gimmickFlags{
        SaveManager::GimmickFlag::PutPuzzle00, SaveManager::GimmickFlag::PutPuzzle01,
        SaveManager::GimmickFlag::PutPuzzle03, SaveManager::GimmickFlag::PutPuzzle04};
    std::vector<bool> checkPieces = std::vector<bool>(4, false);

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClickBox();
    void OnClickPlate();
    // Targets of the side chest's and the magazine's signals.
    void EnableClickPuzzleBox();
    void DisableClickPuzzleBox();

    // Listener of the shared back button while the box is in close-up.
    void ZoomBackButtonClick();

private:
    void CheckClear(int n);
    void Open();
};

}  // namespace game

/*
 * Moves the player into the puzzle box's close-up and back, and lets the selected hanami pieces be
 * laid on its plate. Start restores laid pieces from the save. In close-up the plate's collider
 * replaces the box's, and signals switch off the taps of the neighbouring objects until the back
 * button undoes it all. Each plate tap lays at most one piece, saves it and checks whether all
 * four are down, which opens the drawer.
 */
#include "Scripts/Gimmicks/PuzzleBox.h"

#include <algorithm>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Feedback/TapFeedback.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
constexpr int kPieceCount = 4;
// A local position that Open sets outright, not an offset, so opening again leaves the drawer in
// the same place.
constexpr glm::vec3 kDrawerOut{-1.1f, -0.1f, 0.0f};
constexpr double kDrawerSlideSeconds = 0.5;

}  // namespace

void PuzzleBox::Start() {
    SetColliderEnabled(plateCollider, false);
    for (const engine::ObjectRef& piece : hanamiPuzzlePieces) SetShown(piece, false);
    if (SaveManager* save = SaveManager::instance) {
        for (int i = 0; i < kPieceCount; ++i) {
            const auto index = static_cast<std::size_t>(i);
            if (!save->GetGimmickFlag(gimmickFlags[index])) continue;
            // Restored pieces count towards the four: with three saved, laying the last one opens
            // the box.
            checkPieces[index] = true;
            if (index < hanamiPuzzlePieces.size()) SetShown(hanamiPuzzlePieces[index], true);
        }
    } else {
        logger().Error("PuzzleBox: no SaveManager in the scene; the laid pieces cannot be restored");
    }
    SetShown(cube, false);
    SetShown(ExitKey, false);
}

void PuzzleBox::OnClickBox() {
    if (!isClickable_puzzleBox) return;
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) {
        logger().Error("PuzzleBox: no SubCameraZoomSetter in the scene");
        return;
    }
    // The box is looked at from the side chest's close-up. Seen at the edge of another view
    // (the open garden shoji's), a tap would open a second nested close-up over that one.
    if (!zoom->StandsAt(View::SideChest)) return;
    zoom->SetSubCameraPosition(View::SideChest_PuzzleBox);
    SetColliderEnabled(boxCollider, false);
    SetColliderEnabled(plateCollider, true);
    // Set by hand because the signals raised next are for the side chest and the magazine;
    // ZoomBackButtonClick sets it back.
    isClickable_puzzleBox = false;
    DisableClickSideChest.Raise();
    DisableClickMagagine.Raise();
    // The button has to be created before its object is fetched, or the listener would have
    // nothing to attach to.
    zoom->CreateBackButton();
    if (engine::GameObject* button = zoom->subCameraBackButtonObj.Get())
        AddBackListener(*button, [this] { ZoomBackButtonClick(); });
}

// Mirrors OnClickBox step by step: whatever is switched off there must be switched on again here,
// or the box or its neighbours stay dead to taps after the close-up.
void PuzzleBox::ZoomBackButtonClick() {
    SetColliderEnabled(boxCollider, true);
    SetColliderEnabled(plateCollider, false);
    isClickable_puzzleBox = true;
    EnableClickSideChest.Raise();
    EnableClickMagagine.Raise();
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::SideChest);
}

void PuzzleBox::OnClickPlate() {
    ItemBox* items = ItemBox::instance;
    SaveManager* save = SaveManager::instance;
    if (!items || !save) {
        logger().Error("PuzzleBox: the scene needs an ItemBox and a SaveManager");
        return;
    }
    int index = -1;
    // Relies on the four hanami item types having consecutive values from HanamiParts00 in the
    // order of the piece indices. The loop stops at the first match.
    for (int i = 0; i < kPieceCount && index < 0; ++i)
        if (items->CheckSelectItem(static_cast<Item::Type>(static_cast<int>(Item::Type::HanamiParts00) + i))) index = i;
    if (index < 0) {
        // A solved box is opened by a tap without a piece. This is how a continued game gets its
        // drawer open, since Start restores the pieces only.
        if (save->GetGimmickFlag(Flag::OpendPuzzleBox))
            Open();
        else {
            logger().Info("必要なアイテムが選択されていません");
            ShowRefusal(kItemNotSelectedEnglish, kItemNotSelectedJapanese);
        }
        return;
    }
    const auto piece = static_cast<std::size_t>(index);
    if (piece < hanamiPuzzlePieces.size()) SetShown(hanamiPuzzlePieces[piece], true);
    items->UseSelectItem(static_cast<Item::Type>(static_cast<int>(Item::Type::HanamiParts00) + index));
    // The flag comes from the table, not from arithmetic as the item type does: piece 2 is
    // HanamiParts00 + 2 but saves PutPuzzle03.
    save->SetGimmickFlag(gimmickFlags[piece]);
    CheckClear(index);
}

void PuzzleBox::EnableClickPuzzleBox() { SetClickable(logger(), isClickable_puzzleBox, "PuzzleBox", true); }

void PuzzleBox::DisableClickPuzzleBox() { SetClickable(logger(), isClickable_puzzleBox, "PuzzleBox", false); }

// Marks piece n as laid and opens the box once no entry of checkPieces is false; until then it
// changes nothing else.
void PuzzleBox::CheckClear(int n) {
    checkPieces[static_cast<std::size_t>(n)] = true;
    if (!std::all_of(checkPieces.begin(), checkPieces.end(), [](bool laid) { return laid; })) return;
    logger().Info("goal");
    Open();
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpendPuzzleBox);
}

void PuzzleBox::Open() {
    logger().Info("puzzleBox open");
    if (boxDrawer) {
        // The old position must be read before the new one is set, as the slide is drawn from it.
        // The transform itself is at its end position at once.
        const glm::vec3 wasAt = boxDrawer->transform().localPosition();
        boxDrawer->transform().SetLocalPosition(kDrawerOut);
        // Seen sliding out, the key riding in it.
        DrawMovingFrom(*this, boxDrawer.Get(), wasAt, boxDrawer->transform().localEulerAngles(), kDrawerSlideSeconds);
    }
    // Open can run again in a later session, so the key is shown only while the save does not
    // record it as picked up.
    if (SaveManager::instance && !SaveManager::instance->GetAcquisitionItemFlag(Item::Type::Key00))
        SetShown(ExitKey, true);
    if (AudioManager::instance) AudioManager::instance->PlaySE(AudioManager::SE::KeyOpen);
}

ENGINE_REGISTRATION(PuzzleBox, registry) {
    registry.Register<PuzzleBox>("PuzzleBox")
        .Field("boxCollider", &PuzzleBox::boxCollider)
        .Field("plateCollider", &PuzzleBox::plateCollider)
        .Field("boxDrawer", &PuzzleBox::boxDrawer)
        .Field("ExitKey", &PuzzleBox::ExitKey)
        .Field("cube", &PuzzleBox::cube)
        .Field("EnableClickSideChest", &PuzzleBox::EnableClickSideChest)
        .Field("DisableClickSideChest", &PuzzleBox::DisableClickSideChest)
        .Field("EnableClickMagagine", &PuzzleBox::EnableClickMagagine)
        .Field("DisableClickMagagine", &PuzzleBox::DisableClickMagagine)
        .Field("hanamiPuzzlePieces", &PuzzleBox::hanamiPuzzlePieces)
        .Handler("OnClickBox", &PuzzleBox::OnClickBox)
        .Handler("OnClickPlate", &PuzzleBox::OnClickPlate)
        .Handler("EnableClickPuzzleBox", &PuzzleBox::EnableClickPuzzleBox)
        .Handler("DisableClickPuzzleBox", &PuzzleBox::DisableClickPuzzleBox)
        .Handler("ZoomBackButtonClick", &PuzzleBox::ZoomBackButtonClick);
}

}  // namespace game

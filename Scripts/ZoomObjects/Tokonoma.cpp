/*
 * Runs the alcove view and the close-ups that lead on from it, each left through the shared back
 * button. Entering a close-up turns off the clickable flags of the other two parts, and the
 * matching back listener turns them on again and returns the camera to the alcove. The scroll has
 * a further step inside its close-up, so its progress is kept on a stack whose top decides what
 * the next tap or back tap does. Digging up the soil hangs on the selected shovel and on a saved
 * flag that Start reads back.
 */
#include "Scripts/ZoomObjects/Tokonoma.h"

#include <array>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
using State = Tokonoma::KakejikuState;

// Indexed by the pos that OnHishimochiClick receives, so the order matters: pos 1 gives
// Hishimochi_01.
constexpr std::array<View, 3> kHishimochiViews{View::Hishimochi_00, View::Hishimochi_01, View::Hishimochi_02};
constexpr double kDigUpDelay = 0.2;

// Logs an error and returns null when there is no zoom setter, so callers have to test the result
// before using it.
SubCameraZoomSetter* Zoom(engine::Logger& log) {
    if (!SubCameraZoomSetter::instance) log.Error("Tokonoma: no SubCameraZoomSetter in the scene");
    return SubCameraZoomSetter::instance;
}

}  // namespace

const char* Tokonoma::KakejikuStateName(KakejikuState state) { return engine::EnumName(state, "Max").data(); }

Tokonoma::KakejikuState Tokonoma::CurrentState() const {
    return kakejikuStateStack.empty() ? State::ZoomedIn : kakejikuStateStack.top();
}

void Tokonoma::LogClickableFlags() const {
    logger().InfoF("Kakejiku Clickable? {}", TrueFalse(isClickable_Kakejiku));
    logger().InfoF("Bonsai Clickable? {}", TrueFalse(isClickable_Bonsai));
    logger().InfoF("Hishimochi Clickable? {}", TrueFalse(isClickable_Hishimochi));
}

// Rebuilds the alcove from the save: a pot already dug loses its soil tap target and leaves the
// piece as the scene has it, while an undug one hides the piece. The ZoomedIn pushed at the end is
// the bottom entry that the scroll's taps build on.
void Tokonoma::Start() {
    if (!SaveManager::instance) logger().Error("Tokonoma: no SaveManager in the scene; the bonsai starts undug");
    dugUpBonsai = IsGimmickSolved(Flag::DugUpBonsai);
    if (dugUpBonsai)
        SetColliderEnabled(bonsaiSoilCollider, false);
    else
        SetShown(hanamiParts_01, false);  // still buried
    SetShown(kakejikuClose, false);
    SetShown(panel, false);
    kakejikuStateStack.push(State::ZoomedIn);
}

void Tokonoma::OnTokonomaClick() {
    logger().Info("Tokonoma Click");
    if (SubCameraZoomSetter* zoom = Zoom(logger())) zoom->SetSubCameraPosition(View::Tokonoma);
}

void Tokonoma::OnBonsaiClick() {
    logger().Info("Bonsai Click");
    if (!isClickable_Bonsai) return;
    isClickable_Hishimochi = false;
    isClickable_Kakejiku = false;
    // The bonsai's own flag goes off too, so a repeated tap returns early until
    // ZoomBonsaiBackButtonClick sets it again.
    isClickable_Bonsai = false;
    LogClickableFlags();
    SubCameraZoomSetter* zoom = Zoom(logger());
    if (zoom) zoom->SetSubCameraPosition(View::Tokonoma_Bonsai);
    SetColliderEnabled(bonsaiCollider, false);
    SetShown(panel, true);
    if (!zoom) return;
    CreateSharedBackButton(*zoom, [this] { ZoomBonsaiBackButtonClick(); });
}

// Undoes OnBonsaiClick. The soil's collider is left alone, so a pot that was dug up during the
// close-up does not take soil taps again.
void Tokonoma::ZoomBonsaiBackButtonClick() {
    SetColliderEnabled(bonsaiCollider, true);
    SetShown(panel, false);
    isClickable_Kakejiku = true;
    isClickable_Bonsai = true;
    isClickable_Hishimochi = true;
    LogClickableFlags();
    if (SubCameraZoomSetter* zoom = Zoom(logger())) zoom->ZoomBackButtonClick(View::Tokonoma);
}

void Tokonoma::OnBonsaiSoilClick() {
    logger().Info("BonsaiSoil Click");
    // Read from the save again on each tap rather than relying on the copy made in Start.
    dugUpBonsai = IsGimmickSolved(Flag::DugUpBonsai);
    ItemBox* items = ItemBox::instance;
    // The item box is asked first in any case: it logs what was tried.
    const bool shovelSelected = items && items->CheckSelectItem(Item::Type::Shovel);
    // Leaving here when the soil is already dug keeps UseSelectItem from being called for a dig
    // that would change nothing.
    if (!shovelSelected || dugUpBonsai) return;
    items->UseSelectItem(Item::Type::Shovel);
    // Saved before the delayed reveal in DigUP, so a scene started again from this save counts the
    // soil as dug even if the 0.2 s had not run out.
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::DugUpBonsai);
    // Set directly as well, so the field is right even when there is no SaveManager to hold the
    // flag.
    dugUpBonsai = true;
    SetColliderEnabled(bonsaiSoilCollider, false);
    DigUP();
    logger().Info("土が掘り返された");
}

void Tokonoma::DigUP() {
    PlayEffect(AudioManager::SE::DigUp);
    // The petal comes up before the player can leave the bonsai.
    OpenAfter(*this, kDigUpDelay, [this] { SetShown(hanamiParts_01, true); });
}

// Opens the close-up of one hishimochi. A pos from 0 to 2 picks its view from kHishimochiViews;
// any other value, such as 3 or -1, leaves the camera where it is but still gets a back button.
void Tokonoma::OnHishimochiClick(int pos) {
    if (isClickable_Hishimochi) {
        isClickable_Kakejiku = false;
        isClickable_Bonsai = false;
        isClickable_Hishimochi = false;
        LogClickableFlags();
        SetShown(panel, true);
        // The whole row is switched off, not just the tapped piece, so the back listener can
        // restore it without knowing which pos was opened.
        for (const engine::Ref<engine::BoxCollider>& collider : hishimochiColliders)
            SetColliderEnabled(collider, false);
        SetColliderEnabled(kakejikuCollider, false);
        SubCameraZoomSetter* zoom = Zoom(logger());
        if (zoom) {
            if (pos >= 0 && pos < static_cast<int>(kHishimochiViews.size()))
                zoom->SetSubCameraPosition(kHishimochiViews[static_cast<std::size_t>(pos)]);
            CreateSharedBackButton(*zoom, [this] { HishimochiZoomBackButton(); });
        }
    }
    logger().Info("Hishimochi Click");
}

// Undoes OnHishimochiClick for whichever piece was opened: the colliders and all three flags come
// back on, then the camera returns to the alcove.
void Tokonoma::HishimochiZoomBackButton() {
    SetShown(panel, false);
    for (const engine::Ref<engine::BoxCollider>& collider : hishimochiColliders) SetColliderEnabled(collider, true);
    SetColliderEnabled(kakejikuCollider, true);
    isClickable_Kakejiku = true;
    isClickable_Bonsai = true;
    isClickable_Hishimochi = true;
    LogClickableFlags();
    if (SubCameraZoomSetter* zoom = Zoom(logger())) zoom->ZoomBackButtonClick(View::Tokonoma);
}

// Moves the scroll one step on, chosen by the top of the stack. The first tap finds ZoomedIn,
// pushes KakejikuOpen and goes to the close-up; the second finds KakejikuOpen, swaps the two
// scroll objects and pushes KakejikuClose. The stack then holds ZoomedIn, KakejikuOpen,
// KakejikuClose from the bottom up.
void Tokonoma::OnKakejikuClick() {
    if (!isClickable_Kakejiku) return;
    const State current = CurrentState();
    logger().Info(KakejikuStateName(current));
    switch (current) {
        case State::ZoomedIn: {
            // Only the other two flags go off. The scroll's own stays on because the next tap on
            // it, inside the close-up, has to get past the check above.
            isClickable_Bonsai = false;
            isClickable_Hishimochi = false;
            LogClickableFlags();
            kakejikuStateStack.push(State::KakejikuOpen);
            SubCameraZoomSetter* zoom = Zoom(logger());
            if (!zoom) return;
            zoom->SetSubCameraPosition(View::Kakejiku);
            CreateSharedBackButton(*zoom, [this] { KakejikuZoomBackButton(); });
            break;
        }
        case State::KakejikuOpen:
            // This is the last step, so the scroll takes no more taps until the back button undoes
            // it.
            isClickable_Kakejiku = false;
            SetShown(kakejikuOpen, false);
            SetShown(kakejikuClose, true);
            kakejikuStateStack.push(State::KakejikuClose);
            break;
        case State::KakejikuClose:
        case State::Max:
            break;
    }
}

// Takes one step back, and the entry it pops tells which step to undo. With the stack at ZoomedIn,
// KakejikuOpen, KakejikuClose, the first back tap pops KakejikuClose and stays in the close-up;
// the second pops KakejikuOpen and returns to the alcove.
void Tokonoma::KakejikuZoomBackButton() {
    if (kakejikuStateStack.empty()) return;
    const State popped = kakejikuStateStack.top();
    kakejikuStateStack.pop();
    switch (popped) {
        case State::KakejikuClose:
            // The scroll close-up goes on, the scroll hanging open again; the button stays.
            SetShown(kakejikuOpen, true);
            SetShown(kakejikuClose, false);
            SetClickable(logger(), isClickable_Kakejiku, "Kakejiku", true);
            break;
        case State::KakejikuOpen:
            SetClickable(logger(), isClickable_Bonsai, "Bonsai", true);
            SetClickable(logger(), isClickable_Hishimochi, "Hishimochi", true);
            // Rebuilding the stack instead of trusting what is left guarantees exactly one
            // ZoomedIn entry, so leftovers cannot pile up over repeated visits.
            kakejikuStateStack = {};
            kakejikuStateStack.push(State::ZoomedIn);
            logger().InfoF("Stack Clear and added {}", KakejikuStateName(CurrentState()));
            if (SubCameraZoomSetter* zoom = Zoom(logger())) zoom->ZoomBackButtonClick(View::Tokonoma);
            break;
        case State::ZoomedIn:
            // The bottom entry stays: the stack is never left empty.
            kakejikuStateStack.push(State::ZoomedIn);
            break;
        case State::Max:
            break;
    }
}

// The bonsai's back listener is private and not among the handlers; it is reached only through the
// lambda that OnBonsaiClick passes on.
ENGINE_REGISTRATION(Tokonoma, registry) {
    registry.Register<Tokonoma>("Tokonoma")
        .Field("kakejikuOpen", &Tokonoma::kakejikuOpen)
        .Field("kakejikuClose", &Tokonoma::kakejikuClose)
        .Field("bonsaiCollider", &Tokonoma::bonsaiCollider)
        .Field("hishimochiColliders", &Tokonoma::hishimochiColliders)
        .Field("kakejikuCollider", &Tokonoma::kakejikuCollider)
        .Field("bonsaiSoilCollider", &Tokonoma::bonsaiSoilCollider)
        .Field("hanamiParts_01", &Tokonoma::hanamiParts_01)
        .Field("panel", &Tokonoma::panel)
        .Handler("OnTokonomaClick", &Tokonoma::OnTokonomaClick)
        .Handler("OnBonsaiClick", &Tokonoma::OnBonsaiClick)
        .Handler("OnBonsaiSoilClick", &Tokonoma::OnBonsaiSoilClick)
        .Handler("OnHishimochiClick", &Tokonoma::OnHishimochiClick)
        .Handler("OnKakejikuClick", &Tokonoma::OnKakejikuClick)
        .Handler("HishimochiZoomBackButton", &Tokonoma::HishimochiZoomBackButton)
        .Handler("KakejikuZoomBackButton", &Tokonoma::KakejikuZoomBackButton);
}

}  // namespace game

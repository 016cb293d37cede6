/*
 * Leads the player from the desk into a close-up of the letter box, opens it there and brings them
 * back. OnClick enters the close-up and makes the back button, Open handles taps on the lid, and
 * ZoomBackButtonClick undoes both. isClickable_Tebunko gates both taps: it stays on during the
 * zoom so that the lid can be tapped, goes off once the lid opens, and returns with the back
 * button. The saved OpenedTebunko flag decides whether a lid tap still needs the key.
 */
#include "Scripts/ZoomObjects/Tebunko.h"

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

// The letter box's lid as it comes off: up, and tipped.
constexpr glm::vec3 kLidLift{0.0f, 0.7f, 0.25f};
// Both offsets are added to the lid's resting local pose in TebunkoKeyOpen, not used as absolute
// values: a lid resting at y = 1.0 rises to 1.7, and one resting at an x angle of 10 turns to -15.
constexpr glm::vec3 kLidTilt{-25.0f, 0.0f, 0.0f};
using SE = AudioManager::SE;

}  // namespace

void Tebunko::Start() { ToggleTebunkoState(true); }

void Tebunko::OnClick() {
    if (!isClickable_Tebunko) return;
    DisableClickSketch.Raise();
    DisableClickFudzukue.Raise();
    MoveCloseUp(logger(), View::Tebunko, "Tebunko");
    // The body's collider goes off so that a second tap cannot run OnClick again and make another
    // button. The clickable flag cannot do this job, because Open needs it on to accept the lid
    // tap.
    SetColliderEnabled(tebunkoHontaiCollider, false);
    subCameraBackButtonObj_Tebunko =
        CreateOwnBackButton(scene(), subCameraBackButton_Tebunko, buttonParent, [this] { ZoomBackButtonClick(); });
    SetColliderEnabled(fudukueDrawerCollider, false);
}

void Tebunko::Open() {
    if (!isClickable_Tebunko) return;
    SaveManager* save = SaveManager::instance;
    if (!save) {
        logger().Error("Tebunko: no SaveManager in the scene");
        return;
    }
    isOpenedTebunko = save->GetGimmickFlag(Flag::OpenedTebunko);
    // Later openings hide the lid at once, without the key sound or the lifting motion.
    if (isOpenedTebunko) {
        ToggleTebunkoState(false);
        SetShown(tebunkocover, false);
        PlayEffect(SE::JubakoOpen);
        return;
    }
    ItemBox* items = ItemBox::instance;
    // Without the key selected the tap ends here with the flag still on, so the player can select
    // the key and tap again.
    if (!items || !items->CheckSelectItem(Item::Type::KeyTebunko)) return;
    // Turned off before the lid starts to move, so a second tap during the 0.3 s wait returns at
    // the top of Open.
    ToggleTebunkoState(false);
    items->UseSelectItem(Item::Type::KeyTebunko);
    save->SetGimmickFlag(Flag::OpenedTebunko);
    TebunkoKeyOpen();
}

void Tebunko::ZoomBackButtonClick() {
    ToggleTebunkoState(true);
    EnableClickFudzukue.Raise();
    EnableClickSketch.Raise();
    // Only the lid's display is put back; the saved flag stays set, so the next lid tap takes the
    // branch that needs no key.
    SetShown(tebunkocover, true);
    SetColliderEnabled(tebunkoHontaiCollider, true);
    MoveCloseUp(logger(), View::Desk, "Tebunko");
    DestroyBackButton(subCameraBackButtonObj_Tebunko);
    SetColliderEnabled(fudukueDrawerCollider, true);
}

void Tebunko::ToggleTebunkoState(bool toggle) {
    logger().InfoF("Tebunko toggle?{}", TrueFalse(toggle));
    SetClickable(logger(), isClickable_Tebunko, "Tebunko", toggle);
}

void Tebunko::EnableClickTebunko() { SetClickable(logger(), isClickable_Tebunko, "Tebunko", true); }

void Tebunko::DisableClickTebunko() { SetClickable(logger(), isClickable_Tebunko, "Tebunko", false); }

// The lid lifts 0.3 s after the key turned; a back tap before then lifts it first, so the back
// puts it on again rather than the lid vanishing later in the desk view.
void Tebunko::TebunkoKeyOpen() {
    PlayEffect(SE::KeyOpen);
    OpeningMotion lift;
    lift.part = tebunkocover.Get();
    if (tebunkocover) {
        // Lifted off and tipped back towards the wall, then set aside (hidden).
        lift.path = {tebunkocover->transform().localPosition() + kLidLift};
        lift.turnTo = tebunkocover->transform().localEulerAngles() + kLidTilt;
    }
    OpenAfterMoving(*this, 0.3, lift, [this] {
        PlayEffect(SE::JubakoOpen);
        SetShown(tebunkocover, false);
    });
}

ENGINE_REGISTRATION(Tebunko, registry) {
    registry.Register<Tebunko>("Tebunko")
        .Field("tebunkocover", &Tebunko::tebunkocover)
        .Field("tebunkoHontaiCollider", &Tebunko::tebunkoHontaiCollider)
        .Field("fudukueDrawerCollider", &Tebunko::fudukueDrawerCollider)
        .Field("EnableClickSketch", &Tebunko::EnableClickSketch)
        .Field("DisableClickSketch", &Tebunko::DisableClickSketch)
        .Field("EnableClickFudzukue", &Tebunko::EnableClickFudzukue)
        .Field("DisableClickFudzukue", &Tebunko::DisableClickFudzukue)
        .Field("buttonParent", &Tebunko::buttonParent)
        .Field("subCameraBackButton_Tebunko", &Tebunko::subCameraBackButton_Tebunko)
        .Handler("OnClick", &Tebunko::OnClick)
        .Handler("Open", &Tebunko::Open)
        .Handler("ZoomBackButtonClick", &Tebunko::ZoomBackButtonClick)
        .Handler("EnableClickTebunko", &Tebunko::EnableClickTebunko)
        .Handler("DisableClickTebunko", &Tebunko::DisableClickTebunko);
}

}  // namespace game

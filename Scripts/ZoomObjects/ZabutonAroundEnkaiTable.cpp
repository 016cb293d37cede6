/*
 * Handles the cushion in two nested steps, each with its own collider and back button. No flag
 * records the step; the colliders do: the first is on at the table, the second in the close-up,
 * and neither while the cushion is taken away. Each back listener reverses its own tap handler and
 * destroys only the button which that handler made.
 */
#include "Scripts/ZoomObjects/ZabutonAroundEnkaiTable.h"

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;

}  // namespace

// The first collider keeps the scene's setting; only one of the two takes taps at a time.
void ZabutonAroundEnkaiTable::Start() { SetColliderEnabled(zabutonCollider_02, false); }

// Swapping the colliders here is what makes the second step reachable, so the cushion cannot be
// taken away straight from the table view.
void ZabutonAroundEnkaiTable::OnZabuton01Click() {
    MoveCloseUp(logger(), View::Zabuton_Bottom, "ZabutonAroundEnkaiTable");
    SetColliderEnabled(zabutonCollider_01, false);
    SetColliderEnabled(zabutonCollider_02, true);
    subCameraBackButtonObj_Zabuton_01 = CreateOwnBackButton(scene(), subCameraBackButton_Zabuton_01, buttonParent,
                                                            [this] { Zabuton01ZoomBackButton(); });
}

void ZabutonAroundEnkaiTable::Zabuton01ZoomBackButton() {
    SetColliderEnabled(zabutonCollider_01, true);
    SetColliderEnabled(zabutonCollider_02, false);
    // Always the table: the cushion's close-up is only ever entered from there.
    MoveCloseUp(logger(), View::EnkaiTable, "ZabutonAroundEnkaiTable");
    DestroyBackButton(subCameraBackButtonObj_Zabuton_01);
}

// The camera stays where it is, and the first step's button is not destroyed, so two buttons exist
// until the upper one is used. With the first collider already off, neither collider takes taps
// now.
void ZabutonAroundEnkaiTable::OnZabuton02Click() {
    SetShown(zabuton, false);
    SetColliderEnabled(zabutonCollider_02, false);
    subCameraBackButtonObj_Zabuton_02 = CreateOwnBackButton(scene(), subCameraBackButton_Zabuton_02, buttonParent,
                                                            [this] { Zabuton02ZoomBackButton(); });
}

// Goes back one step only: the cushion can be tapped away again, while the first collider stays
// off and the first button remains as the way out to the table.
void ZabutonAroundEnkaiTable::Zabuton02ZoomBackButton() {
    SetShown(zabuton, true);
    SetColliderEnabled(zabutonCollider_02, true);
    DestroyBackButton(subCameraBackButtonObj_Zabuton_02);
}

ENGINE_REGISTRATION(ZabutonAroundEnkaiTable, registry) {
    registry.Register<ZabutonAroundEnkaiTable>("ZabutonAroundEnkaiTable")
        .Field("zabutonCollider_01", &ZabutonAroundEnkaiTable::zabutonCollider_01)
        .Field("zabutonCollider_02", &ZabutonAroundEnkaiTable::zabutonCollider_02)
        .Field("zabuton", &ZabutonAroundEnkaiTable::zabuton)
        .Field("buttonParent", &ZabutonAroundEnkaiTable::buttonParent)
        .Field("subCameraBackButton_Zabuton_01", &ZabutonAroundEnkaiTable::subCameraBackButton_Zabuton_01)
        .Field("subCameraBackButton_Zabuton_02", &ZabutonAroundEnkaiTable::subCameraBackButton_Zabuton_02)
        .Handler("OnZabuton01Click", &ZabutonAroundEnkaiTable::OnZabuton01Click)
        .Handler("OnZabuton02Click", &ZabutonAroundEnkaiTable::OnZabuton02Click)
        .Handler("Zabuton01ZoomBackButton", &ZabutonAroundEnkaiTable::Zabuton01ZoomBackButton)
        .Handler("Zabuton02ZoomBackButton", &ZabutonAroundEnkaiTable::Zabuton02ZoomBackButton);
}

}  // namespace game

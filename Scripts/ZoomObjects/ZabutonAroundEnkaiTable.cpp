#include "Scripts/ZoomObjects/ZabutonAroundEnkaiTable.h"

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;

void SetEnabled(const engine::Ref<engine::BoxCollider>& collider, bool enabled) {
    if (collider) collider->enabled = enabled;
}

void SetShown(const engine::ObjectRef& object, bool shown) {
    if (object) object->SetActive(shown);
}

void MoveCamera(View view) {
    if (SubCameraZoomSetter::instance)
        SubCameraZoomSetter::instance->SetSubCameraPosition(view);
    else
        engine::Log::Error("ZabutonAroundEnkaiTable: no SubCameraZoomSetter in the scene");
}

}  // namespace

// The first collider keeps the scene's setting; only one of the two takes taps at a time.
void ZabutonAroundEnkaiTable::Start() { SetEnabled(zabutonCollider_02, false); }

void ZabutonAroundEnkaiTable::OnZabuton01Click() {
    MoveCamera(View::Zabuton_Bottom);
    SetEnabled(zabutonCollider_01, false);
    SetEnabled(zabutonCollider_02, true);
    subCameraBackButtonObj_Zabuton_01 = CreateOwnBackButton(scene(), subCameraBackButton_Zabuton_01, buttonParent,
                                                            [this] { Zabuton01ZoomBackButton(); });
}

void ZabutonAroundEnkaiTable::Zabuton01ZoomBackButton() {
    SetEnabled(zabutonCollider_01, true);
    SetEnabled(zabutonCollider_02, false);
    // Always the table: the cushion's close-up is only ever entered from there.
    MoveCamera(View::EnkaiTable);
    DestroyBackButton(subCameraBackButtonObj_Zabuton_01);
}

void ZabutonAroundEnkaiTable::OnZabuton02Click() {
    SetShown(zabuton, false);
    SetEnabled(zabutonCollider_02, false);
    subCameraBackButtonObj_Zabuton_02 = CreateOwnBackButton(scene(), subCameraBackButton_Zabuton_02, buttonParent,
                                                            [this] { Zabuton02ZoomBackButton(); });
}

void ZabutonAroundEnkaiTable::Zabuton02ZoomBackButton() {
    SetShown(zabuton, true);
    SetEnabled(zabutonCollider_02, true);
    DestroyBackButton(subCameraBackButtonObj_Zabuton_02);
}

}  // namespace game

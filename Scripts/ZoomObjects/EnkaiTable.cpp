/*
 * Handles taps on the banquet table: on the table itself, on a plate given by its direction, or on
 * the dango dish. A plate or dango tap switches off colliders, shows cube, moves the view in and
 * makes the shared back button with a listener that reverses the tap. A plate tap touches just its
 * own collider, a dango tap the whole list, and the matching listener restores the same set. The
 * view setter is looked up afresh at each use.
 */
#include "Scripts/ZoomObjects/EnkaiTable.h"

#include <array>

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;

// By direction: the plates' viewpoints are numbered clockwise from the top, the directions are not.
constexpr std::array<View, 4> kPlateViews{View::Plate_00, View::Plate_02, View::Plate_03, View::Plate_01};

// Logs a null instance but still returns it, so callers must test the result.
SubCameraZoomSetter* Zoom(engine::Logger& log) {
    if (!SubCameraZoomSetter::instance) log.Error("EnkaiTable: no SubCameraZoomSetter in the scene");
    return SubCameraZoomSetter::instance;
}

}  // namespace

const char* EnkaiTable::DirectionName(direction dir) { return engine::EnumName(dir, "Max").data(); }

void EnkaiTable::Start() { SetShown(cube, false); }

void EnkaiTable::OnClick() {
    if (SubCameraZoomSetter* zoom = Zoom(logger())) zoom->SetSubCameraPosition(View::EnkaiTable);
}

void EnkaiTable::OnPlateClick(int plateDirection) {
    // std::array does not check its index, so kPlateViews relies on this test: -1 and 4 stop here,
    // while 1 (Bottom) goes on to Plate_02. plateColliders comes from scene data and may be
    // shorter, so its size is tested separately.
    if (plateDirection < 0 || plateDirection >= static_cast<int>(direction::Max)) {
        logger().ErrorF("EnkaiTable: plate tap with direction {} (scene data passes 0 to 3)", plateDirection);
        return;
    }
    const auto index = static_cast<std::size_t>(plateDirection);
    if (index < plateColliders.size() && plateColliders[index]) plateColliders[index]->enabled = false;
    SetShown(cube, true);
    SubCameraZoomSetter* zoom = Zoom(logger());
    if (!zoom) return;
    zoom->SetSubCameraPosition(kPlateViews[index]);
    // The direction is captured by value, so the listener switches on the very plate this tap
    // switched off.
    CreateSharedBackButton(*zoom, [this, plateDirection] { PlateBackButton(plateDirection); });
}

void EnkaiTable::PlateBackButton(int dir) {
    SetShown(cube, false);
    const auto index = static_cast<std::size_t>(dir);
    if (index < plateColliders.size() && plateColliders[index]) plateColliders[index]->enabled = true;
    if (SubCameraZoomSetter* zoom = Zoom(logger())) zoom->ZoomBackButtonClick(View::EnkaiTable);
}

void EnkaiTable::OnDangoClick() {
    for (const engine::Ref<engine::BoxCollider>& plate : plateColliders)
        if (plate) plate->enabled = false;
    SetShown(cube, true);
    PlayEffect(AudioManager::SE::DangoOpen);
    SetShown(dangoCover, false);
    SubCameraZoomSetter* zoom = Zoom(logger());
    if (!zoom) return;
    zoom->SetSubCameraPosition(View::Dango);
    CreateSharedBackButton(*zoom, [this] { DangoBackButton(); });
}

void EnkaiTable::DangoBackButton() {
    SetShown(dangoCover, true);
    SetShown(cube, false);
    if (SubCameraZoomSetter* zoom = Zoom(logger())) zoom->ZoomBackButtonClick(View::EnkaiTable);
    for (const engine::Ref<engine::BoxCollider>& plate : plateColliders)
        if (plate) plate->enabled = true;
}

// The back listeners are private and not registered: the lambdas given to CreateSharedBackButton
// call them directly.
ENGINE_REGISTRATION(EnkaiTable, registry) {
    registry.Register<EnkaiTable>("EnkaiTable")
        .Field("plateColliders", &EnkaiTable::plateColliders)
        .Field("dangoCover", &EnkaiTable::dangoCover)
        .Field("cube", &EnkaiTable::cube)
        .Handler("OnClick", &EnkaiTable::OnClick)
        .Handler("OnPlateClick", &EnkaiTable::OnPlateClick)
        .Handler("OnDangoClick", &EnkaiTable::OnDangoClick);
}

}  // namespace game

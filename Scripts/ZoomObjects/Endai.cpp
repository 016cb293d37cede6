/*
 * Runs the bench's close-up and the footwear taps in it. OnClick moves the view in, switches off
 * the bench's own collider and the garden's clicks and makes a back button; ZoomBackButtonClick
 * reverses these steps and removes the button. isClickable_hakimonos ties the two halves together:
 * off from Start, switched on by the first OnClick, and tested before OnHakimonoClick starts a
 * TurnOverHakimono routine.
 */
#include "Scripts/ZoomObjects/Endai.h"

#include <cstddef>
#include <glm/glm.hpp>

#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using View = SubCameraZoomSetter::subCameraPositions;

// Absolute world rotations: the pieces stand upright at (0, 180, 0) in the scene.
constexpr glm::vec3 kUpsideDown{0.0f, 180.0f, 180.0f};
// Half a turn about z away from kUpsideDown. Both are set as absolute values, so overlapping
// routines still end upright: with taps at 0 s and 0.6 s, the first turns the pieces back at 1.0 s
// and the second sets the same angles again at 1.6 s.
constexpr glm::vec3 kUpright{0.0f, 180.0f, 0.0f};
constexpr double kTurnedOverSeconds = 1.0;

}  // namespace

void Endai::Start() { isClickable_hakimonos = false; }

void Endai::OnClick() {
    MoveCloseUp(logger(), View::Endai, "Endai");
    if (endaiCollider) endaiCollider->enabled = false;
    isClickable_hakimonos = true;
    DisableGardenClick.Raise();
    subCameraBackButtonObj_Endai =
        CreateOwnBackButton(scene(), subCameraBackButton_Endai, buttonParent, [this] { ZoomBackButtonClick(); });
}

void Endai::ZoomBackButtonClick() {
    EnableGardenClick.Raise();
    if (endaiCollider) endaiCollider->enabled = true;
    MoveCloseUp(logger(), View::Garden, "Endai");
    DestroyBackButton(subCameraBackButtonObj_Endai);
    // isClickable_hakimonos stays on: once looked at, the footwear keeps taking taps.
}

void Endai::OnHakimonoClick(int pos) {
    if (!isClickable_hakimonos) return;
    StartCoroutine(TurnOverHakimono(pos));
}

engine::Routine Endai::TurnOverHakimono(int pos) {
    // The range is tested before the entry is read: with two parents, pos 2 or -1 is logged and
    // the routine ends.
    if (pos < 0 || static_cast<std::size_t>(pos) >= hakimonoParents.size() ||
        !hakimonoParents[static_cast<std::size_t>(pos)]) {
        logger().ErrorF("Endai: no pair of footwear at {} (hakimonoParents has {})", pos, hakimonoParents.size());
        co_return;
    }
    // The pieces as they are now: the same ones are turned back, whatever happens meanwhile.
    engine::GameObject& parent = *hakimonoParents[static_cast<std::size_t>(pos)];
    // Lives in the routine's frame across the wait. Each ref is tested again before the turn back,
    // since the scene can change during that second.
    std::vector<engine::ObjectRef> pieces;
    pieces.reserve(parent.ChildCount());
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) pieces.emplace_back(&parent.Child(i));

    for (const engine::ObjectRef& piece : pieces)
        if (piece) piece->transform().SetEulerAngles(kUpsideDown);
    co_await engine::WaitForSeconds(kTurnedOverSeconds);
    for (const engine::ObjectRef& piece : pieces)
        if (piece) piece->transform().SetEulerAngles(kUpright);
}

ENGINE_REGISTRATION(Endai, registry) {
    registry.Register<Endai>("Endai")
        .Field("endaiCollider", &Endai::endaiCollider)
        .Field("hakimonoParents", &Endai::hakimonoParents)
        .Field("buttonParent", &Endai::buttonParent)
        .Field("subCameraBackButton_Endai", &Endai::subCameraBackButton_Endai)
        .Field("EnableGardenClick", &Endai::EnableGardenClick)
        .Field("DisableGardenClick", &Endai::DisableGardenClick)
        .Handler("OnClick", &Endai::OnClick)
        .Handler("OnHakimonoClick", &Endai::OnHakimonoClick)
        .Handler("ZoomBackButtonClick", &Endai::ZoomBackButtonClick);
}

}  // namespace game

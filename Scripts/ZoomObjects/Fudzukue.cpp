/*
 * Takes the desk's drawer from locked to open and back. OnDrawerClick zooms to the wheels or, once
 * OpenedFudukueDrawer is set, slides the drawer out on the spot; OnDrawerKeyClick feeds the
 * wheels, and the matching tap saves the flag and starts the delayed opening. Both ways end at the
 * shared back button made by the drawer tap. isDrawerOpen tells its listener whether there is a
 * drawer to close, and isClickable_FudzukueDrawar holds off further drawer taps meanwhile.
 */
#include "Scripts/ZoomObjects/Fudzukue.h"

#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Cameras/BackButtons.h"
#include "Scripts/Cameras/ClickableSwitch.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "Scripts/ZoomObjects/RoomObjectActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"

namespace game {
namespace {

using Flag = SaveManager::GimmickFlag;
using View = SubCameraZoomSetter::subCameraPositions;
using SE = AudioManager::SE;

constexpr std::size_t kWheelCount = 3;
constexpr float kDrawerInX = -0.3f;
// Local x, so sliding out is a move of 0.3 towards negative x.
constexpr float kDrawerOutX = -0.6f;

void SetDrawerX(const engine::ObjectRef& drawer, float x) {
    if (!drawer) return;
    glm::vec3 position = drawer->transform().localPosition();
    position.x = x;
    drawer->transform().SetLocalPosition(position);
}

}  // namespace

void Fudzukue::Start() {
    if (!SaveManager::instance) logger().Error("Fudzukue: no SaveManager in the scene; the drawer stays locked");
    isDrawerGimmickOpen = IsGimmickSolved(Flag::OpenedFudukueDrawer);
    if (!isDrawerGimmickOpen) {
        // An empty answer would open the drawer at the first wheel tap.
        if (answer.size() != kWheelCount)
            logger().ErrorF("Fudzukue: the drawer's answer has {} pictures instead of {} (field answer)", answer.size(),
                            kWheelCount);
        if (spriteMatchPanel)
            spriteMatchPanel->Setup(answer);
        else
            logger().Error("Fudzukue: no picture lock (field spriteMatchPanel)");
    }
    // The pickup is hidden while the drawer is shut, and Open shows it. Once the item is taken,
    // Start, Open and Close all leave the object alone.
    if (!IsItemTaken(Item::Type::ScrewDriver) && screwDriver) screwDriver->SetActive(false);
    isDrawerOpen = false;
    EnableClickFudzukueDrawar();
}

void Fudzukue::OnClick() { MoveCloseUp(logger(), View::Desk, "Fudzukue"); }

void Fudzukue::OnDrawerClick() {
    if (!isClickable_FudzukueDrawar) return;
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    // Tested before any click is switched off: without a view setter no back button would be made
    // to switch them on again.
    if (!zoom) {
        logger().Error("Fudzukue: no SubCameraZoomSetter in the scene");
        return;
    }
    DisableClickFudzukueDrawar();
    DisableClickSketch.Raise();
    DisableClickTebunko.Raise();
    // Read again at each tap, because a solve since Start sets the saved flag without updating
    // this copy.
    isDrawerGimmickOpen = IsGimmickSolved(Flag::OpenedFudukueDrawer);
    if (isDrawerGimmickOpen)
        Open();  // in place, at the desk's viewpoint
    else
        zoom->SetSubCameraPosition(View::DeskDrawer);
    CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
}

void Fudzukue::OnDrawerKeyClick(int pos) {
    PlayEffect(SE::Button03);
    if (!spriteMatchPanel) {
        logger().Error("Fudzukue: no picture lock (field spriteMatchPanel)");
        return;
    }
    spriteMatchPanel->OnClick(pos);
    if (!spriteMatchPanel->CheckClear()) return;
    // Set before the slide starts, so recording the solve does not depend on the 0.5 s motion
    // finishing.
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::OpenedFudukueDrawer);
    DrawerOpenAfterClear();
    // Stays off while the drawer is out; Close switches it on again.
    if (drawerCollider) drawerCollider->enabled = false;
}

void Fudzukue::ZoomBackButtonClick() {
    EnableClickFudzukueDrawar();
    EnableClickSketch.Raise();
    EnableClickTebunko.Raise();
    // False when the player leaves the wheels unsolved: then nothing slides and no closing sound
    // plays.
    if (isDrawerOpen) Close();
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::Desk);
}

void Fudzukue::EnableClickFudzukueDrawar() {
    SetClickable(logger(), isClickable_FudzukueDrawar, "FudzukueDrawar", true);
}

void Fudzukue::DisableClickFudzukueDrawar() {
    SetClickable(logger(), isClickable_FudzukueDrawar, "FudzukueDrawar", false);
}

void Fudzukue::Open() {
    PlayEffect(SE::DrawerOpen);
    SetDrawerX(fudukueDrawer, kDrawerOutX);
    isDrawerOpen = true;
    if (!IsItemTaken(Item::Type::ScrewDriver) && screwDriver) screwDriver->SetActive(true);
}

void Fudzukue::Close() {
    PlayEffect(SE::DrawerClose);
    SetDrawerX(fudukueDrawer, kDrawerInX);
    isDrawerOpen = false;
    if (!IsItemTaken(Item::Type::ScrewDriver) && screwDriver) screwDriver->SetActive(false);
    if (drawerCollider) drawerCollider->enabled = true;
}

// The drawer slides out 0.5 s after the solve and the view goes to the desk a frame later. A
// back tap before then does both at once, so the back closes the drawer again and its tap
// target comes back.
void Fudzukue::DrawerOpenAfterClear() {
    OpeningMotion motion;
    motion.part = fudukueDrawer.Get();
    if (fudukueDrawer) {
        // One waypoint, the present position with x replaced: (-0.3, y, z) leads to (-0.6, y, z).
        // With no drawer set the path stays empty.
        glm::vec3 out = fudukueDrawer->transform().localPosition();
        out.x = kDrawerOutX;
        motion.path = {out};
    }
    OpenAfterMoving(*this, 0.5, motion, [this] {
        // Also sets isDrawerOpen, without which the back button would leave the drawer out.
        Open();
        OpenAfter(*this, 0.0, [this] { StartCoroutine(MoveSubCameraPositionAfterClear()); });
    });
}

engine::Routine Fudzukue::MoveSubCameraPositionAfterClear() {
    MoveCloseUp(logger(), View::Desk, "Fudzukue");
    // The view has already been moved; this wait makes the function a coroutine, as its Routine
    // return type needs.
    co_await engine::WaitOneFrame();
}

ENGINE_REGISTRATION(Fudzukue, registry) {
    registry.Register<Fudzukue>("Fudzukue")
        .Field("drawerCollider", &Fudzukue::drawerCollider)
        .Field("spriteMatchPanel", &Fudzukue::spriteMatchPanel)
        .Field("fudukueDrawer", &Fudzukue::fudukueDrawer)
        .Field("screwDriver", &Fudzukue::screwDriver)
        .Field("EnableClickTebunko", &Fudzukue::EnableClickTebunko)
        .Field("DisableClickTebunko", &Fudzukue::DisableClickTebunko)
        .Field("EnableClickSketch", &Fudzukue::EnableClickSketch)
        .Field("DisableClickSketch", &Fudzukue::DisableClickSketch)
        .Field("answer", &Fudzukue::answer)
        .Handler("OnClick", &Fudzukue::OnClick)
        .Handler("OnDrawerClick", &Fudzukue::OnDrawerClick)
        .Handler("OnDrawerKeyClick", &Fudzukue::OnDrawerKeyClick)
        .Handler("ZoomBackButtonClick", &Fudzukue::ZoomBackButtonClick)
        .Handler("EnableClickFudzukueDrawar", &Fudzukue::EnableClickFudzukueDrawar)
        .Handler("DisableClickFudzukueDrawar", &Fudzukue::DisableClickFudzukueDrawar);
}

}  // namespace game

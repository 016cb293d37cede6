/*
 * Runs a picture held by screws that swings aside once they are removed. flameClick zooms in while
 * the screws are in and swings the picture open in place once they are out; ScrewClick takes them
 * out with the selected screwdriver, saves that and opens the picture straight away.
 * FlameZoomBackButtonClick ends both cases by closing the picture and returning to its view.
 */
#include "Scripts/ZoomObjects/Picture.h"

#include "Scripts/Cameras/BackButtons.h"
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

// Close uses this fixed pose and does not record the one in the scene, so the picture has to be
// placed at the same spot or it will shift on the first back.
constexpr glm::vec3 kClosedPosition{7.5f, 8.0f, -10.0f};
constexpr glm::vec3 kClosedRotation{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 kOpenPosition{4.0f, 8.0f, -10.0f};
constexpr double kSwingSeconds = 0.5;
constexpr glm::vec3 kOpenRotation{0.0f, 270.0f, 0.0f};

}  // namespace

void Picture::Start() {
    if (!SaveManager::instance) logger().Error("Picture: no SaveManager in the scene; the screws stay in");
    isUnscrewed = IsGimmickSolved(Flag::UnscrewedFromPicture);
    if (isUnscrewed && screws) screws->SetActive(false);
}

void Picture::PictureClick() {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->SetSubCameraPosition(View::Picture);
}

void Picture::flameClick() {
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    if (!zoom) {
        logger().Error("Picture: no SubCameraZoomSetter in the scene");
        return;
    }
    isUnscrewed = IsGimmickSolved(Flag::UnscrewedFromPicture);
    if (isUnscrewed)
        Open();  // in place: the camera stays at the picture
    else
        zoom->SetSubCameraPosition(View::PictureZoom);
    // Off in both cases until the back button, so a second tap can't open the picture again or
    // create another back button.
    if (flameCollider) flameCollider->enabled = false;
    CreateSharedBackButton(*zoom, [this] { FlameZoomBackButtonClick(); });
}

void Picture::ScrewClick() {
    ItemBox* items = ItemBox::instance;
    // Without the screwdriver selected the tap does nothing, and nothing is used up or saved.
    if (!items || !items->CheckSelectItem(Item::Type::ScrewDriver)) return;
    items->UseSelectItem(Item::Type::ScrewDriver);
    if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::UnscrewedFromPicture);
    isUnscrewed = true;
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->SetSubCameraPosition(View::Picture);
    if (screws) screws->SetActive(false);
    Open();
}

void Picture::FlameZoomBackButtonClick() {
    if (flameCollider) flameCollider->enabled = true;
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::Picture);
    // Called even if the picture was never opened; it then just writes the closed pose again.
    Close();
}

void Picture::Open() {
    if (!picture) return;
    // Read before the transform jumps to the open pose, since the 0.5 s swing is drawn from here.
    const glm::vec3 wasAt = picture->transform().localPosition();
    const glm::vec3 wasTurned = picture->transform().localEulerAngles();
    picture->transform().SetLocalPosition(kOpenPosition);
    picture->transform().SetLocalEulerAngles(kOpenRotation);
    DrawMovingFrom(*this, picture.Get(), wasAt, wasTurned, kSwingSeconds);  // seen swinging aside
}

void Picture::Close() {
    if (!picture) return;
    picture->transform().SetLocalPosition(kClosedPosition);
    picture->transform().SetLocalEulerAngles(kClosedRotation);
}

// Handler names are bound in the scene data and must match it.
ENGINE_REGISTRATION(Picture, registry) {
    registry.Register<Picture>("Picture")
        .Field("flameCollider", &Picture::flameCollider)
        .Field("picture", &Picture::picture)
        .Field("screws", &Picture::screws)
        .Handler("PictureClick", &Picture::PictureClick)
        .Handler("flameClick", &Picture::flameClick)
        .Handler("ScrewClick", &Picture::ScrewClick)
        .Handler("FlameZoomBackButtonClick", &Picture::FlameZoomBackButtonClick);
}

}  // namespace game

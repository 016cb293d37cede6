/*
 * Runs a tea set in which a teapot is filled at the kettle and then emptied into cups in a lidded
 * chest. KettleClick shows the filled teapot, and ChabitsuClick uses chabitsuClickCount and
 * isChabitsuOpen together to decide what a tap on the chest means. ZoomBackButtonClick resets
 * both, so the chest begins each visit closed. Start rebuilds the visible objects from saved
 * flags.
 */
#include "Scripts/ZoomObjects/KettleAndChabitsu.h"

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
using SE = AudioManager::SE;

// Local poses of the lid. Opening moves it 1.627 along x and 0.801 down (from 0.437 to -0.364) and
// turns it over, from 90 to 270 degrees about x.
constexpr glm::vec3 kLidClosedPosition{0.0f, 0.437f, 0.0f};
constexpr glm::vec3 kLidClosedRotation{90.0f, 180.0f, 0.0f};
constexpr glm::vec3 kLidOpenPosition{1.627f, -0.364f, 0.0f};
constexpr glm::vec3 kLidOpenRotation{270.0f, 0.0f, 0.0f};

// Unset entries are skipped, so a gap in the list does no harm.
void ShowAll(const std::vector<engine::ObjectRef>& objects, bool shown) {
    for (const engine::ObjectRef& object : objects)
        if (object) object->SetActive(shown);
}

}  // namespace

void KettleAndChabitsu::Start() {
    // Without a SaveManager the three flags keep their initial false, which hides both the tea and
    // the filled teapot below.
    if (SaveManager* save = SaveManager::instance) {
        isGetTeaPotWithTea = save->GetAcquisitionItemFlag(Item::Type::TeaPotWithTea);
        isUseTeaPot = save->GetUsedItemFlag(Item::Type::TeaPot);
        isPouredTea = save->GetGimmickFlag(Flag::PouredTea);
    } else {
        logger().Error("KettleAndChabitsu: no SaveManager in the scene; the tea set starts untouched");
    }
    if (!isPouredTea) ShowAll(teas, false);
    // The filled teapot stands by the kettle only between filling it and picking it up.
    if (KyusuWithTea) KyusuWithTea->SetActive(!isGetTeaPotWithTea && isUseTeaPot);
    isChabitsuOpen = false;
    chabitsuClickCount = 0;
}

void KettleAndChabitsu::OnClick() {
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->SetSubCameraPosition(View::Ochaset);
}

// A tap without the empty teapot selected does nothing, not even a sound. No gimmick flag is set
// here; Start works the filled teapot out from the item flags.
void KettleAndChabitsu::KettleClick() {
    ItemBox* items = ItemBox::instance;
    if (!items || !items->CheckSelectItem(Item::Type::TeaPot)) return;
    PlayEffect(SE::PouredHotWater);
    logger().InfoF("Check select Item{}", TrueFalse(items->CheckSelectItem(Item::Type::TeaPot)));
    items->UseSelectItem(Item::Type::TeaPot);
    if (KyusuWithTea) KyusuWithTea->SetActive(true);
}

// The count runs 0, 1, 2 and, after pouring, back to 0 with the lid still open. That pair, count 0
// and lid open, is what makes further taps do nothing.
void KettleAndChabitsu::ChabitsuClick() {
    switch (chabitsuClickCount) {
        case 0: {
            if (isChabitsuOpen) return;  // poured: nothing until the back button
            SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
            if (!zoom) {
                logger().Error("KettleAndChabitsu: no SubCameraZoomSetter in the scene");
                return;
            }
            zoom->SetSubCameraPosition(View::Chabitsu);
            // Raised only once the camera component is known to exist, so a failed tap leaves the
            // count at 0 and can be repeated.
            chabitsuClickCount = 1;
            CreateSharedBackButton(*zoom, [this] { ZoomBackButtonClick(); });
            return;
        }
        case 1:
            ChabitsuOpen();
            isChabitsuOpen = true;
            chabitsuClickCount = 2;
            return;
        case 2: {
            ItemBox* items = ItemBox::instance;
            // Without the filled teapot selected the count stays at 2, so the player can fetch it
            // and tap again.
            if (!isChabitsuOpen || !items || !items->CheckSelectItem(Item::Type::TeaPotWithTea)) return;
            chabitsuClickCount = 0;
            items->UseSelectItem(Item::Type::TeaPotWithTea);
            PlayEffect(SE::PouredHotTea);
            if (SaveManager::instance) SaveManager::instance->SetGimmickFlag(Flag::PouredTea);
            ShowAll(teas, true);
            return;
        }
        default:
            return;
    }
}

// Both fields must be reset: with the count at 0 but isChabitsuOpen still true, the chest would
// ignore every later tap. Leaving before the lid was opened is fine, as closing just sets the
// closed pose again.
void KettleAndChabitsu::ZoomBackButtonClick() {
    ChabitsuClose();
    isChabitsuOpen = false;
    chabitsuClickCount = 0;
    if (SubCameraZoomSetter::instance) SubCameraZoomSetter::instance->ZoomBackButtonClick(View::Ochaset);
}

void KettleAndChabitsu::ChabitsuOpen() {
    PlayEffect(SE::DangoOpen);
    if (!ChabitsuCover) return;
    ChabitsuCover->transform().SetLocalPosition(kLidOpenPosition);
    ChabitsuCover->transform().SetLocalEulerAngles(kLidOpenRotation);
}

void KettleAndChabitsu::ChabitsuClose() {
    if (!ChabitsuCover) return;
    ChabitsuCover->transform().SetLocalPosition(kLidClosedPosition);
    ChabitsuCover->transform().SetLocalEulerAngles(kLidClosedRotation);
}

// The flags and the tap count are not bound to scene data; Start and the handlers set them.
ENGINE_REGISTRATION(KettleAndChabitsu, registry) {
    registry.Register<KettleAndChabitsu>("KettleAndChabitsu")
        .Field("ChabitsuCover", &KettleAndChabitsu::ChabitsuCover)
        .Field("teas", &KettleAndChabitsu::teas)
        .Field("KyusuWithTea", &KettleAndChabitsu::KyusuWithTea)
        .Handler("OnClick", &KettleAndChabitsu::OnClick)
        .Handler("KettleClick", &KettleAndChabitsu::KettleClick)
        .Handler("ChabitsuClick", &KettleAndChabitsu::ChabitsuClick)
        .Handler("ZoomBackButtonClick", &KettleAndChabitsu::ZoomBackButtonClick);
}

}  // namespace game

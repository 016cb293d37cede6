// The game scene as the rules need it: the viewpoints, the item bar, the pickups, the places
// the room objects expect to find their parts in, and tap targets a player can reach.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Cameras/CameraManager.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Items/Item.h"
#include "Scripts/Items/ItemBox.h"
#include "Scripts/Items/ItemDatabase.h"
#include "Scripts/Items/PickupObj.h"
#include "Scripts/Slot/Slot.h"
#include "engine/input/TapRouter.h"
#include "tests/content/ContentTest.h"

namespace game::testing {
namespace {

using Pos = SubCameraZoomSetter::subCameraPositions;

class GameSceneTest : public ContentTest {
protected:
    void SetUp() override { LoadContentScene("GameScene"); }

    static void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
    }
    // Where a UI element of the game scene (shown or not) lies on the screen, in reference units.
    engine::UiRect ScreenRectOfUi(const std::string& name) {
        const auto* rt = FindAny(name)->GetComponent<engine::RectTransform>();
        const engine::UiRect r = rt->CanvasRect();
        // canvas units are y-up, the screen's y-down
        return {engine::CanvasToReference(*rt->canvas(), {r.min.x, r.max.y}),
                engine::CanvasToReference(*rt->canvas(), {r.max.x, r.min.y})};
    }
    static bool Inside(glm::vec2 p, const engine::UiRect& r) {
        return p.x > r.min.x && p.x < r.max.x && p.y > r.min.y && p.y < r.max.y;
    }
    // Euler angles compared as rotations (360 and 0 are the same turn).
    static void ExpectSameRotation(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
        const glm::quat a = engine::Transform::EulerToQuat(actual), b = engine::Transform::EulerToQuat(expected);
        EXPECT_GT(std::abs(glm::dot(a, b)), 0.99999f)
            << what << ": " << actual.x << ", " << actual.y << ", " << actual.z;
    }
};

TEST_F(GameSceneTest, FiftyFiveViewpointsInEnumerationOrder) {
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    ASSERT_NE(zoom, nullptr);
    ASSERT_EQ(zoom->cameraPositions.size(), static_cast<std::size_t>(Pos::Max));
    EXPECT_EQ(zoom->cameraPositions.size(), 55u);
    for (int i = 0; i < static_cast<int>(Pos::Max); ++i) {
        engine::GameObject* marker = zoom->cameraPositions[i].Get();
        ASSERT_NE(marker, nullptr) << i;
        EXPECT_EQ(marker->name(), std::string("SubCamPos_") + SubCameraPositionName(static_cast<Pos>(i)));
    }
    ASSERT_TRUE(zoom->subCamera);
    EXPECT_FALSE(zoom->subCamera->gameObject().activeSelf()) << "the scene starts in the room view";
}

TEST_F(GameSceneTest, TenSlotsInOrderUnderTheItemBar) {
    ASSERT_NE(ItemBox::instance, nullptr);
    engine::GameObject& bar = At("ItemCanvas/PanelItemBoxParent");
    ASSERT_EQ(bar.ChildCount(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(bar.Child(i).name(), "Slot" + std::to_string(i));
        EXPECT_EQ(ItemBox::instance->slots[i].Get(), bar.Child(i).GetComponent<Slot>());
        // each slot's button passes its own index
        Tap("Slot" + std::to_string(i));
        EXPECT_TRUE(log_.Contains("今選択しようとしているslotは " + std::to_string(i))) << i;
    }
}

TEST_F(GameSceneTest, OnePickupPerItemKindNamedAsItsRecordSays) {
    ASSERT_NE(ItemDatabase::instance, nullptr);
    // Hidden ones too: the room objects put away what they hold until it is revealed.
    std::vector<engine::GameObject*> tagged;
    scene().ForEachObject([&](engine::GameObject& o) {
        if (o.tag() == "Items") tagged.push_back(&o);
    });
    EXPECT_EQ(tagged.size(), kItemTypeCount);
    for (std::size_t i = 0; i < kItemTypeCount; ++i) {
        const auto kind = static_cast<Item::Type>(i);
        const std::shared_ptr<Item> record = ItemDatabase::instance->Spawn(kind);
        ASSERT_NE(record, nullptr) << Item::TypeName(kind);
        EXPECT_FALSE(record->sprite.empty());
        EXPECT_FALSE(record->itemEnglishName.empty());
        EXPECT_FALSE(record->itemJapaneseName.empty());
        int named = 0;
        for (engine::GameObject* o : tagged) {
            if (o->name() != record->itemObjectName) continue;
            ++named;
            const auto* pickup = o->GetComponent<PickupObj>();
            ASSERT_NE(pickup, nullptr) << o->name();
            EXPECT_EQ(pickup->type, kind) << o->name();
            const auto* box = o->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << o->name();
            EXPECT_EQ(box->onTap.target(), pickup) << o->name() << " is taken by a tap on it";
            ASSERT_NE(box->onTap.handler(), nullptr);
            EXPECT_EQ(box->onTap.handler()->name, "OnClickObj");
        }
        EXPECT_EQ(named, 1) << Item::TypeName(kind);
        // the close-up model can be made
        engine::GameObject* model = ItemDatabase::instance->CreateZoomItem(kind);
        ASSERT_NE(model, nullptr) << Item::TypeName(kind);
        scene().Destroy(model);
    }
}

TEST_F(GameSceneTest, TheShojiCameraMarkerStandsExactlyAtItsViewpoint) {
    const glm::vec3 marker = At("ShojiFacingGardenCamPos").transform().position();
    const glm::vec3 viewpoint = SubCameraZoomSetter::instance->cameraPositions[static_cast<int>(Pos::ShojiFacingGarden)]
                                    ->transform()
                                    .position();
    EXPECT_EQ(marker, viewpoint);
    // and the close-up camera, moved there, stands exactly there too
    SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::ShojiFacingGarden);
    EXPECT_EQ(SubCameraZoomSetter::instance->subCamera->transform().position(), marker);
}

TEST_F(GameSceneTest, FootwearStandsUpright) {
    for (int pair = 0; pair < 3; ++pair) {
        engine::GameObject& parent = At("Endai/Model/Footwear/Hakimono" + std::to_string(pair));
        ASSERT_EQ(parent.ChildCount(), 2u);
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            ExpectSameRotation(parent.Child(i).transform().eulerAngles(), {0, 180, 0}, parent.Child(i).name());
    }
}

TEST_F(GameSceneTest, PartsStartWhereTheRoomObjectsExpectThem) {
    // Upright piano, cover shut, keys up.
    engine::Transform& piano = At("Piano/Model/Body").transform();
    EXPECT_NEAR(piano.localPosition().y, -5.2f, 1e-4f);
    ExpectSameRotation(piano.localEulerAngles(), {0, 0, 0}, "piano");
    EXPECT_NEAR(At("Piano/Model/Body/BottomCover").transform().localPosition().x, 0.0f, 1e-4f);
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(At("Piano/Model/Body/Key" + std::to_string(k)).transform().localPosition().y, 0.87f, 1e-4f) << k;
    // The picture hangs closed.
    engine::Transform& picture = At("Picture/Model/PictureFrame").transform();
    ExpectNear(picture.localPosition(), {7.5f, 8.0f, -10.0f}, "picture");
    ExpectSameRotation(picture.localEulerAngles(), {0, 0, 0}, "picture");
    // Drawers in: the desk's at x -0.3, the side chest's at the origin.
    EXPECT_NEAR(At("Fudzukue/Model/DrawerSlot/Drawer").transform().localPosition().x, -0.3f, 1e-4f);
    ExpectNear(At("SideChest/Model/DrawerSlot/Drawer").transform().localPosition(), {0, 0, 0}, "side chest drawer");
    // The closet door closed (turned (0, 90, 0)), the tea chest's lid on.
    ExpectSameRotation(At("Monoire/Model/DoorFrame/Door").transform().localEulerAngles(), {0, 90, 0}, "closet door");
    engine::Transform& lid = At("KettleAndChabitsu/Model/LidFrame/Lid").transform();
    ExpectNear(lid.localPosition(), {0, 0.437f, 0}, "tea chest lid");
    ExpectSameRotation(lid.localEulerAngles(), {90, 180, 0}, "tea chest lid");
    // The exit's way out stands right behind the locked panel: a tap on it reaches the panel
    // until the door slides the panel away.
    SubCameraZoomSetter::instance->SetSubCameraPosition(Pos::Fusuma_Exit);
    std::string why;
    const std::optional<glm::vec2> way = engine::TapPointOf(scene(), At("Fusuma_Exit/Model/ExitWay"), why);
    ASSERT_TRUE(way) << why;
    const engine::TapHit hit = engine::HitTest(scene(), *way);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(&hit.collider->gameObject(), &At("Fusuma_Exit/Model/FusumaLeft"));
    At("Fusuma_Exit/Model/FusumaLeft").SetActive(false);
    EXPECT_TRUE(engine::TapReaches(engine::HitTest(scene(), *way), At("Fusuma_Exit/Model/ExitWay")));
}

// The room-view tap target of each room object, by the wall it stands at.
struct WallTargets {
    const char* wall;
    std::vector<std::string> targets;
};

const std::vector<WallTargets>& Walls() {
    static const std::vector<WallTargets> walls = {
        {"North", {"ShojiTap", "EnkaiTableTap", "SideChestTap", "PianoTap"}},
        {"East", {"TokonomaTap", "JibukuroLeftTap", "JibukuroRightTap", "OchasetTap"}},
        {"South", {"FusumaExitTap", "WashitsuSecondZabutonTap", "WashitsuSecondGobanTap", "OshiireTap"}},
        {"West", {"MonoireTap", "FudzukueTap", "PictureTap"}},
    };
    return walls;
}

// Whether any point of the collider's front face shows in the free part of the screen
// (between the menu bar and the item bar) of camera.
bool ShowsIn(const engine::BoxCollider& box, const engine::Camera& camera) {
    const glm::vec3 h = box.size * 0.5f;
    for (float u = -1.0f; u <= 1.0f; u += 0.5f)
        for (float v = -1.0f; v <= 1.0f; v += 0.5f) {
            glm::vec2 p;
            if (!camera.WorldToViewportPoint(
                    box.transform().TransformPoint(box.center + glm::vec3(u * h.x, v * h.y, 0)), p))
                continue;
            if (p.x > 0 && p.x < 1080 && p.y > 170 && p.y < 1540) return true;
        }
    return false;
}

TEST_F(GameSceneTest, EveryRoomObjectCanBeTappedFromItsWall) {
    for (const WallTargets& wall : Walls()) {
        const engine::Camera* camera = engine::Camera::Active(scene());
        ASSERT_NE(camera, nullptr);
        for (const std::string& name : wall.targets) {
            Tap(name);
            const auto* box = Find(name)->GetComponent<engine::BoxCollider>();
            const engine::UiRect r = ScreenRectOf(*box, *camera);
            EXPECT_GE(r.size().x, kMinTapSize) << wall.wall << ": " << name;
            EXPECT_GE(r.size().y, kMinTapSize) << wall.wall << ": " << name;
            // the turning arrows stand over the view: what they cover, a finger cannot reach
            for (const char* arrow : {"LeftArrow", "RightArrow"})
                EXPECT_FALSE(Inside(r.center(), ScreenRectOfUi(arrow)))
                    << wall.wall << ": " << name << " under " << arrow;
            // the tap brought the object into close-up: back to the room view
            if (Find("BackArrow")) Tap("BackArrow");
        }
        Tap("RightArrow");
    }
    EXPECT_EQ(CameraManager::instance->currentDirection, 0) << "four turns come back to the north";
}

TEST_F(GameSceneTest, RoomViewTargetsStayOutOfTheOtherWallsAndTheCloseUps) {
    // They float near the room view's camera, so that in a close-up the room object's own
    // parts take the taps: no close-up and no other wall may see them.
    std::vector<std::pair<std::string, const engine::BoxCollider*>> targets;
    for (const WallTargets& wall : Walls())
        for (const std::string& name : wall.targets)
            targets.emplace_back(wall.wall, At(name).GetComponent<engine::BoxCollider>());
    for (const WallTargets& wall : Walls()) {
        const engine::Camera& camera = *engine::Camera::Active(scene());
        for (const auto& [owner, box] : targets) {
            if (owner == wall.wall) continue;
            EXPECT_FALSE(ShowsIn(*box, camera)) << box->gameObject().name() << " in the " << wall.wall << " view";
        }
        Tap("RightArrow");
    }
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    for (int i = 0; i < static_cast<int>(Pos::Max); ++i) {
        zoom->SetSubCameraPosition(static_cast<Pos>(i));
        for (const auto& [owner, box] : targets)
            EXPECT_FALSE(ShowsIn(*box, *zoom->subCamera))
                << box->gameObject().name() << " in " << SubCameraPositionName(static_cast<Pos>(i));
    }
}

// What a close-up shows that the player taps: pickups and the parts of the locks.
struct CloseUpTargets {
    Pos viewpoint;
    std::vector<std::string> targets;  // object paths
};

std::vector<std::string> Numbered(const std::string& prefix, int count, const std::string& suffix = "") {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i) + suffix);
    return out;
}

// The open menu covers the whole screen but its own button: no part of the item bar shows
// below it or takes a tap.
TEST_F(GameSceneTest, TheOpenMenuLeavesNoSlotOfTheItemBarTappable) {
    Tap("MenuButton");
    ASSERT_NE(Find("MenuPanel"), nullptr);
    for (int i = 0; i < 10; ++i) {
        const std::string slot = "Slot" + std::to_string(i);
        const engine::UiRect r = ScreenRectOfUi(slot);
        for (float y = std::max(r.min.y, 0.0f) + 1.0f; y < std::min(r.max.y, 1920.0f); y += 4.0f) {
            for (float x = r.min.x + 1.0f; x < r.max.x; x += 16.0f) {
                EXPECT_FALSE(engine::TapReaches(engine::HitTest(scene(), {x, y}), *FindAny(slot)))
                    << slot << " takes a tap at " << x << ", " << y << " under the open menu";
                if (HasFailure()) return;
            }
        }
    }
}

// A cupboard is lit only while it stands open with its item inside.
TEST_F(GameSceneTest, NeitherWallCupboardIsLitBeforeItOpens) {
    for (const char* light : {"Jibukuro/Model/LeftLight", "Jibukuro/Model/RightLight"}) {
        EXPECT_FALSE(At(light).activeInHierarchy()) << light;
    }
}

// The closet's lock is seen in the west view beside the left turning arrow: the arrow must
// leave every part of it clear, or a tap meant for the lock turns the room.
TEST_F(GameSceneTest, TheClosetLockInTheWestViewIsClearOfTheTurningArrows) {
    Tap("LeftArrow");
    ASSERT_EQ(CameraManager::instance->currentDirection, 3);
    const engine::Camera& camera = *engine::Camera::Active(scene());
    std::vector<std::string> parts = Numbered("Monoire/Model/DoorFrame/Door/CodePanel/Dial", 4);
    parts.push_back("Monoire/Model/DoorFrame/Door/CodePanel/EnterButton");
    for (const std::string& part : parts) {
        const engine::UiRect r = ScreenRectOf(*At(part).GetComponent<engine::BoxCollider>(), camera);
        for (const char* arrow : {"LeftArrow", "RightArrow"}) {
            const engine::UiRect a = ScreenRectOfUi(arrow);
            const bool overlaps = r.min.x < a.max.x && r.max.x > a.min.x && r.min.y < a.max.y && r.max.y > a.min.y;
            EXPECT_FALSE(overlaps) << part << " under " << arrow;
        }
    }
}

TEST_F(GameSceneTest, WhatEachCloseUpOffersIsInViewAndBigEnough) {
    std::vector<CloseUpTargets> table = {
        {Pos::Monoire, {"Monoire/Model/DoorFrame/Door/CodePanel/KeyPanel", "Monoire/Model/DoorFrame/Door"}},
        {Pos::MonoireKey, Numbered("Monoire/Model/DoorFrame/Door/CodePanel/Dial", 4)},
        {Pos::Monoire_BoxLeft_Key, Numbered("Monoire/Model/BoxInMonoireLeft/LetterLock/Wheel", 6)},
        {Pos::Monoire_BoxRight_Key, Numbered("Monoire/Model/BoxInMonoireRight/MarkLock/Button", 4)},
        {Pos::Monoire_BoxLeft,
         {"Monoire/Model/BoxInMonoireLeft/KeyTebunko", "Monoire/Model/BoxInMonoireLeft/LockCover"}},
        {Pos::Monoire_BoxRight,
         {"Monoire/Model/BoxInMonoireRight/Pencil", "Monoire/Model/BoxInMonoireRight/LockCover"}},
        {Pos::Monoire_Zabuton, {"Monoire/Model/ZabutonsInMonoire/SakuraParts00"}},
        {Pos::Desk,
         {"Fudzukue/Model/DrawerSlot/Drawer/DrawerTap", "Fudzukue/Model/Tebunko", "Fudzukue/Model/SketchBook"}},
        {Pos::DeskDrawer, Numbered("Fudzukue/Model/DrawerSlot/Drawer/Lock/Wheel", 3)},
        {Pos::Tebunko, {"Fudzukue/Model/Tebunko/Lid", "Fudzukue/Model/Tebunko/LetterPaper"}},
        {Pos::Sketch, {"Fudzukue/Model/SketchBook/Page"}},
        {Pos::JibukuroLeftKey, Numbered("Jibukuro/Model/LeftDoor/Lock/Cell", 9)},
        {Pos::JibukuroRightKey, Numbered("Jibukuro/Model/RightDoor/Lock/Wheel", 4)},
        {Pos::JibukuroLeft, {"Jibukuro/Model/LeftDoor/Lock/KeyCover", "Jibukuro/Model/TeaPot"}},
        {Pos::JibukuroRight, {"Jibukuro/Model/RightDoor/Lock/KeyCover", "Jibukuro/Model/SakuraParts01"}},
        {Pos::Ochaset,
         {"KettleAndChabitsu/Model/Kettle", "KettleAndChabitsu/Model/LidFrame/ChestTap",
          "KettleAndChabitsu/Model/TeaPotWithTea"}},
        {Pos::EnkaiTable,
         {"EnkaiTable/Model/PlateTop", "EnkaiTable/Model/PlateRight", "EnkaiTable/Model/PlateBottom",
          "EnkaiTable/Model/PlateLeft", "EnkaiTable/Model/Dango/DangoCover",
          "EnkaiTable/Model/ZabutonAroundEnkaiTable/FirstTap"}},
        {Pos::Zabuton_Bottom, {"EnkaiTable/Model/ZabutonAroundEnkaiTable/MusicScore"}},
        {Pos::Tokonoma,
         {"Tokonoma/Model/Bonsai", "Tokonoma/Model/Kakejiku", "Tokonoma/Model/HishimochiStand/Hishimochi0",
          "Tokonoma/Model/HishimochiStand/Hishimochi1", "Tokonoma/Model/HishimochiStand/Hishimochi2"}},
        {Pos::Tokonoma_Bonsai, {"Tokonoma/Model/Bonsai/Soil", "Tokonoma/Model/Bonsai/HanamiParts01"}},
        {Pos::Picture, {"Picture/Model/PictureFrame/Frame", "Picture/Model/HanamiParts03"}},
        {Pos::PictureZoom, {"Picture/Model/PictureFrame/Screws"}},
        {Pos::SideChest,
         {"SideChest/Model/DrawerSlot/Drawer/Lock/DrawerTap", "SideChest/Model/MagagineInSideChest",
          "SideChest/Model/PuzzleBox"}},
        {Pos::SideChest_DrawerKey, Numbered("SideChest/Model/DrawerSlot/Drawer/Lock/Dial", 3)},
        {Pos::SideChest_PuzzleBox, {"SideChest/Model/PuzzleBox/Plate"}},
        {Pos::Piano, {"Piano/Model/Body/Keyboard"}},
        {Pos::Piano_Kenban, Numbered("Piano/Model/Body/Key", 8)},
        {Pos::WashitsuSecond_Oshiire, {"Oshiire/Model/FusumaTrack/Fusuma/Lock/KeyCover"}},
        {Pos::WashitsuSecond_OshiireKey, Numbered("Oshiire/Model/FusumaTrack/Fusuma/Lock/Button", 4)},
        {Pos::WashitsuSecond_FutonInOshiire, {"Oshiire/Model/Futon/SakuraParts02"}},
        {Pos::ShojiFacingGarden_Key, Numbered("ShojiFacingGarden/Model/SakuraKey/PetalSlot", 6)},
        {Pos::ShojiFacingGarden, {"Garden/EnterTap"}},
        {Pos::Garden, {"Jubako", "Endai", "SakuraTree/SakuraTree", "Garden/Drinks", "Garden/Fan", "Garden/Strawberry"}},
        {Pos::Jubako, Numbered("Jubako/Model/SecondLayerCover/CoverKey/Dial", 6)},
        {Pos::Endai, Numbered("Endai/Model/Footwear/Hakimono", 3)},
        {Pos::Garden_Shovel, {"SakuraTree/Shovel"}},
        {Pos::ExitKey, {"Fusuma_Exit/Model/FusumaLeft/KeyHole"}},
        {Pos::Fusuma_Exit, {"Fusuma_Exit/Model/ExitWay"}},
    };
    // The back arrows of the close-ups stand where the room view's does, over the view: what
    // they cover, a finger cannot reach.
    const engine::UiRect back = ScreenRectOfUi("BackArrow");
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    for (const CloseUpTargets& row : table) {
        zoom->SetSubCameraPosition(row.viewpoint);
        const engine::Camera& camera = *zoom->subCamera;
        for (const std::string& path : row.targets) {
            const auto* box = At(path).GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << path;
            const engine::UiRect r = ScreenRectOf(*box, camera);
            const std::string where = std::string(SubCameraPositionName(row.viewpoint)) + ": " + path;
            EXPECT_GE(r.size().x, kMinTapSize) << where;
            EXPECT_GE(r.size().y, kMinTapSize) << where;
            // its middle shows between the menu bar and the item bar
            const glm::vec2 c = r.center();
            EXPECT_TRUE(c.x > 0 && c.x < 1080 && c.y > 170 && c.y < 1540) << where << " at " << c.x << ", " << c.y;
            // A row of numbered parts (dials, keys, footwear) is framed whole: none is cut off at a
            // side. (The other targets' boxes are kept generous and may reach past the edge.)
            if (std::isdigit(static_cast<unsigned char>(path.back()))) {
                EXPECT_TRUE(r.min.x >= 0 && r.max.x <= 1080) << where << " spans " << r.min.x << " to " << r.max.x;
            }
            EXPECT_FALSE(Inside(c, back)) << where << " lies under the back arrow, at " << c.x << ", " << c.y;
        }
    }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// What lies inside a container with a lock: its pickups and the controls of the locks within.
struct LockedInside {
    const char* container;
    std::vector<std::string> inside;    // object paths
    std::vector<Pos> insideViews = {};  // viewpoints a player reaches only through the open container
};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A point on the screen where a tap that lands on the collider's box, as the camera shows it,
// reaches the object: the faces of the box turned to the camera, sampled on a grid, routed as
// taps.
std::optional<glm::vec2> ReachablePoint(const engine::Scene& scene, const engine::BoxCollider& box,
                                        const engine::Camera& camera) {
    if (!box.enabled || !box.gameObject().activeInHierarchy()) return std::nullopt;
    const glm::vec3 h = box.size * 0.5f;
    const glm::vec3 eye = camera.transform().position();
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 faceCentre = box.center;
            faceCentre[axis] += side * h[axis];
            glm::vec3 outward(0.0f);
            outward[axis] = side;
            const glm::vec3 worldCentre = box.transform().TransformPoint(faceCentre);
            const glm::vec3 worldOut = box.transform().TransformPoint(faceCentre + outward) - worldCentre;
            if (glm::dot(worldOut, eye - worldCentre) <= 0.0f) continue;  // turned away: the others cover it
            for (float u = -0.8f; u <= 0.81f; u += 0.4f)
                for (float v = -0.8f; v <= 0.81f; v += 0.4f) {
                    glm::vec3 local = faceCentre;
                    local[(axis + 1) % 3] += u * h[(axis + 1) % 3];
                    local[(axis + 2) % 3] += v * h[(axis + 2) % 3];
                    glm::vec2 p;
                    if (!camera.WorldToViewportPoint(box.transform().TransformPoint(local), p)) continue;
                    if (p.x < 0 || p.x > 1080 || p.y < 0 || p.y > 1920) continue;
                    if (engine::TapReaches(engine::HitTest(scene, p), box.gameObject())) return p;
                }
        }
    return std::nullopt;
}

TEST_F(GameSceneTest, NothingInsideALockedContainerCanBeTappedFromAnyViewpoint) {
    const std::vector<LockedInside> table = {
        {"the closet",
         Joined(Joined({"Monoire/Model/ZabutonsInMonoire/SakuraParts00", "Monoire/Model/BoxInMonoireLeft/LockCover",
                        "Monoire/Model/BoxInMonoireLeft/KeyTebunko", "Monoire/Model/BoxInMonoireRight/LockCover",
                        "Monoire/Model/BoxInMonoireRight/Pencil"},
                       Numbered("Monoire/Model/BoxInMonoireLeft/LetterLock/Wheel", 6)),
                Numbered("Monoire/Model/BoxInMonoireRight/MarkLock/Button", 4))},
        {"the desk drawer", {"Fudzukue/Model/DrawerSlot/Drawer/ScrewDriver"}},
        {"the letter box", {"Fudzukue/Model/Tebunko/LetterPaper"}},
        {"the wall cupboards", {"Jibukuro/Model/TeaPot", "Jibukuro/Model/SakuraParts01"}},
        {"the side chest drawer", {"SideChest/Model/DrawerSlot/Drawer/KeyJubako"}},
        {"the puzzle box", {"SideChest/Model/PuzzleBox/BoxDrawer/Key00"}},
        {"the piano", {"Piano/Model/Body/HanamiParts00"}},
        {"the picture", {"Picture/Model/HanamiParts03"}},
        {"the bonsai's soil", {"Tokonoma/Model/Bonsai/HanamiParts01"}},
        {"the second room's closet", {"Oshiire/Model/Futon", "Oshiire/Model/Futon/SakuraParts02"}},
        {"the tiered box", {"Jubako/Model/HanamiParts02"}},
        {"the garden shoji",
         Joined({"Jubako", "Endai", "SakuraTree/SakuraTree", "SakuraTree/Shovel", "Garden/Drinks", "Garden/Fan",
                 "Garden/Strawberry", "Jubako/Model/HanamiParts02"},
                Joined(Numbered("Jubako/Model/SecondLayerCover/CoverKey/Dial", 6),
                       Numbered("Endai/Model/Footwear/Hakimono", 3))),
         {Pos::Garden, Pos::Endai, Pos::Jubako, Pos::Garden_Drinks, Pos::Garden_Fan, Pos::Garden_Strawberry,
          Pos::Garden_Shovel}},
        {"the exit fusuma", {"Fusuma_Exit/Model/ExitWay"}},
    };
    struct Target {
        const LockedInside* row;
        const engine::BoxCollider* box;
    };
    std::vector<Target> targets;
    for (const LockedInside& row : table)
        for (const std::string& path : row.inside) {
            engine::GameObject* o = scene().FindByPath(path);
            ASSERT_NE(o, nullptr) << path;
            const auto* box = o->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr) << path;
            targets.push_back({&row, box});
        }
    // A new game: every container is locked.
    auto expectNoneReached = [&](const engine::Camera& camera, std::optional<Pos> viewpoint, const std::string& view) {
        for (const Target& t : targets) {
            const std::vector<Pos>& skip = t.row->insideViews;
            if (viewpoint && std::find(skip.begin(), skip.end(), *viewpoint) != skip.end()) continue;
            if (std::optional<glm::vec2> p = ReachablePoint(scene(), *t.box, camera))
                ADD_FAILURE() << t.box->gameObject().Path() << " (inside " << t.row->container << ") takes a tap at ("
                              << p->x << ", " << p->y << ") in " << view << " while it is locked";
        }
    };
    for (const WallTargets& wall : Walls()) {
        expectNoneReached(*engine::Camera::Active(scene()), std::nullopt,
                          std::string("the room's ") + wall.wall + " view");
        Tap("RightArrow");
    }
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    for (int i = 0; i < static_cast<int>(Pos::Max); ++i) {
        const Pos viewpoint = static_cast<Pos>(i);
        zoom->SetSubCameraPosition(viewpoint);
        ASSERT_EQ(engine::Camera::Active(scene()), zoom->subCamera.Get());
        expectNoneReached(*zoom->subCamera, viewpoint, SubCameraPositionName(viewpoint));
    }
}

}  // namespace
}  // namespace game::testing

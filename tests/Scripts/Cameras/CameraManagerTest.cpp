// The room view: facing North at start, quarter turns through the four walls, the switch to
// the close-up camera and back.

#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Cameras/CameraManager.h"
#include "Scripts/Cameras/MainCameraPositionSetter.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/ZoomPanel/ZoomPanel.h"
#include "engine/scene/Camera.h"
#include "tests/Scripts/Cameras/ViewsFixture.h"

namespace game::testing {
namespace {

using Directions = MainCameraPositionSetter::Directions;

// Checks what the player sees and what the log says as the room view turns, gives way to the
// close-up camera and comes back. Each test starts from a freshly loaded scene, acts through taps
// or direct calls on CameraManager::instance, and then compares cameras, arrows, wall and log
// lines with exact values. ExpectRoomView and ExpectCloseUp are opposites: whatever one wants
// shown, the other wants hidden. The helpers look objects up by path at each call, so they keep no
// pointer that a scene reload would leave dangling.
class CameraManagerTest : public GameTest {
protected:
    void SetUp() override {
        // The closet in the scene carries a ZoomProbe, so the type has to be in the registry
        // before the scene text is loaded.
        RegisterZoomProbe(*registry_);
        LoadSceneText("GameScene", ViewsSceneText());
        // A fatal failure in SetUp keeps the test body from running, which is why the tests can
        // dereference the instance without checking it.
        ASSERT_NE(CameraManager::instance, nullptr);
    }

    engine::Camera& MainCamera() { return *scene().FindByPath("Main Camera")->GetComponent<engine::Camera>(); }
    engine::Camera& SubCamera() { return *scene().FindByPath("SubRig/SubCamera")->GetComponent<engine::Camera>(); }
    bool Shown(const char* path) { return scene().FindByPath(path)->activeInHierarchy(); }

    void ExpectRoomView() {
        EXPECT_TRUE(Shown("Main Camera"));
        EXPECT_FALSE(Shown("SubRig/SubCamera"));
        EXPECT_TRUE(Shown("Canvas/RightArrow"));
        EXPECT_TRUE(Shown("Canvas/LeftArrow"));
        EXPECT_FALSE(Shown("Canvas/BackArrow"));
        // Being shown is not enough: the engine must also pick this very camera as the active one,
        // hence the comparison by address.
        EXPECT_EQ(engine::Camera::Active(scene()), &MainCamera());
    }
    void ExpectCloseUp() {
        EXPECT_FALSE(Shown("Main Camera"));
        EXPECT_TRUE(Shown("SubRig/SubCamera"));
        EXPECT_FALSE(Shown("Canvas/RightArrow"));
        EXPECT_FALSE(Shown("Canvas/LeftArrow"));
        EXPECT_TRUE(Shown("Canvas/BackArrow"));
        EXPECT_EQ(engine::Camera::Active(scene()), &SubCamera());
    }
    // Yaw is in degrees and is compared without wrapping, so West has to read 270 and would fail
    // as -90. Pitch and roll must stay at zero on every wall.
    void ExpectMainCameraAt(glm::vec3 position, float yaw) {
        const engine::Transform& t = MainCamera().transform();
        EXPECT_NEAR(t.position().x, position.x, 1e-4f);
        EXPECT_NEAR(t.position().y, position.y, 1e-4f);
        EXPECT_NEAR(t.position().z, position.z, 1e-4f);
        EXPECT_NEAR(t.eulerAngles().x, 0.0f, 1e-3f);
        EXPECT_NEAR(t.eulerAngles().y, yaw, 1e-3f);
        EXPECT_NEAR(t.eulerAngles().z, 0.0f, 1e-3f);
    }
    // The canvas draws through one camera at a time, so its renderCamera has to change together
    // with the view.
    engine::Canvas* ItemCanvas() { return scene().FindByPath("ItemCanvas")->GetComponent<engine::Canvas>(); }
};

TEST_F(CameraManagerTest, StartsInTheRoomViewFacingNorthAtTheMarker) {
    ExpectRoomView();
    EXPECT_EQ(CameraManager::instance->currentDirection, static_cast<int>(Directions::North));
    ExpectMainCameraAt({7.5f, 3.25f, -2.0f}, 0.0f);
    EXPECT_EQ(CameraManager::instance->mainCamera.Get(), &MainCamera());
    EXPECT_EQ(CameraManager::instance->rightArrow.Get(), scene().FindByPath("Canvas/RightArrow"));
    EXPECT_EQ(CameraManager::instance->leftArrow.Get(), scene().FindByPath("Canvas/LeftArrow"));
    EXPECT_EQ(CameraManager::instance->mainCamPosSetter.Get(), scene().FindByPath("MainCameraPosition"));
    // The marker's x, then the camera's place and its angles.
    const auto lines = log_.InfoTexts();
    // Loading may log other lines first, so the search starts from the marker's x and reads the
    // two lines after it.
    const auto x = std::find(lines.begin(), lines.end(), "7.5");
    ASSERT_NE(x, lines.end());
    // Guards the reads at x + 1 and x + 2. With 7 lines and x at index 4 the distance is 3, and
    // the last read is index 6.
    ASSERT_GE(lines.end() - x, 3);
    EXPECT_EQ(*(x + 1), "x: 7.5y: 3.25z: -2");
    EXPECT_EQ(*(x + 2), "x: 0y: 0z: 0");
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(CameraManagerTest, ArrowsTurnAQuarterTurnThroughTheFourWalls) {
    struct Step {
        const char* arrow;
        Directions direction;
        glm::vec3 position;  // the marker stands at (7.5, 3.25, -2)
        float yaw;
        const char* placeLine;
        const char* angleLine;
    };
    // The order matters, since each row starts from the wall the row before it left. Four right
    // turns end at North again, which checks the wrap from West to North; the fifth row then wraps
    // the other way, from North to West.
    const Step steps[] = {
        {"RightArrow", Directions::East, {-5.0f, 3.25f, -2.0f}, 90.0f, "x: -5y: 3.25z: -2", "x: 0y: 90z: 0"},
        {"RightArrow", Directions::South, {14.5f, 3.25f, 20.5f}, 180.0f, "x: 14.5y: 3.25z: 20.5", "x: 0y: 180z: 0"},
        {"RightArrow", Directions::West, {0.0f, 3.25f, -2.0f}, 270.0f, "x: 0y: 3.25z: -2", "x: 0y: 270z: 0"},
        {"RightArrow", Directions::North, {7.5f, 3.25f, -2.0f}, 0.0f, "x: 7.5y: 3.25z: -2", "x: 0y: 0z: 0"},
        {"LeftArrow", Directions::West, {0.0f, 3.25f, -2.0f}, 270.0f, "x: 0y: 3.25z: -2", "x: 0y: 270z: 0"},
        {"LeftArrow", Directions::South, {14.5f, 3.25f, 20.5f}, 180.0f, "x: 14.5y: 3.25z: 20.5", "x: 0y: 180z: 0"},
        {"LeftArrow", Directions::East, {-5.0f, 3.25f, -2.0f}, 90.0f, "x: -5y: 3.25z: -2", "x: 0y: 90z: 0"},
        {"LeftArrow", Directions::North, {7.5f, 3.25f, -2.0f}, 0.0f, "x: 7.5y: 3.25z: -2", "x: 0y: 0z: 0"},
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << n++ << ": " << step.arrow << " to "
                                          << DirectionName(static_cast<int>(step.direction)));
        // A new capture for each step holds only the lines of this one tap. The comparison is
        // exact, so a turn logs the place and the angles but not the marker's x that the start
        // logs.
        engine::LogCapture turn(logger_);
        Tap(step.arrow);
        EXPECT_EQ(CameraManager::instance->currentDirection, static_cast<int>(step.direction));
        ExpectMainCameraAt(step.position, step.yaw);
        EXPECT_EQ(turn.InfoTexts(), (std::vector<std::string>{step.placeLine, step.angleLine}));
        ExpectRoomView();  // no close-up, no sound
        EXPECT_TRUE(audio_.Played().empty());
    }
}

TEST_F(CameraManagerTest, OnlyTheMarkerHeightFollowsItOnTheSouthWall) {
    // Moving the marker does not move the camera by itself. The turns below pick up the new place
    // because the marker is read at each placement, not remembered from the start.
    scene().FindByPath("MainCameraPosition")->transform().SetLocalPosition({-3.0f, 1.5f, 8.0f});
    CameraManager::instance->TurnRight();  // East: the marker's y and z
    ExpectMainCameraAt({-5.0f, 1.5f, 8.0f}, 90.0f);
    // x and z are the wall's own here: 14.5 and 20.5 stay although the marker now has -3 and 8,
    // and only the height 1.5 comes through.
    CameraManager::instance->TurnRight();  // South: only its y
    ExpectMainCameraAt({14.5f, 1.5f, 20.5f}, 180.0f);
    CameraManager::instance->TurnRight();  // West: its y and z
    ExpectMainCameraAt({0.0f, 1.5f, 8.0f}, 270.0f);
    CameraManager::instance->TurnRight();  // North: all of it
    ExpectMainCameraAt({-3.0f, 1.5f, 8.0f}, 0.0f);
}

TEST_F(CameraManagerTest, DirectionsOutsideTheFourWallsArePlacedLikeNorth) {
    auto* setter = scene().FindByPath("Views")->GetComponent<MainCameraPositionSetter>();
    engine::GameObject* marker = scene().FindByPath("MainCameraPosition");
    // -1 and 4 lie just below and just above the four walls, 99 far beyond them.
    for (int direction : {-1, 4, 99}) {
        SCOPED_TRACE(direction);
        // Without this turn the camera would already stand at North's place, and a call that did
        // nothing would pass.
        CameraManager::instance->TurnRight();  // somewhere else first
        setter->MainCameraPosition(direction, &MainCamera(), marker);
        ExpectMainCameraAt({7.5f, 3.25f, -2.0f}, 0.0f);
        // The setter keeps the camera it was handed.
        EXPECT_EQ(setter->mainCamera.Get(), &MainCamera());
    }
}

TEST_F(CameraManagerTest, ACloseUpHidesTheRoomViewAndTheBackArrowReturnsToTheSameWall) {
    // The closet stands on the North wall, which the room view faces at start.
    engine::LogCapture zoom(logger_);
    Tap("Closet");
    ExpectCloseUp();
    EXPECT_EQ(CameraManager::instance->subCamera.Get(), &SubCamera());
    // The switch to the close-up camera is logged before the viewpoint it moves to.
    EXPECT_EQ(zoom.InfoTexts(), (std::vector<std::string>{"subcamera", "Set SubCameraPosMonoire"}));
    EXPECT_EQ(ItemCanvas()->renderCamera.Get(), &SubCamera());

    // Opened after the close-up, so it holds only what the back arrow causes.
    engine::LogCapture back(logger_);
    Tap("BackArrow");
    ExpectRoomView();
    ExpectMainCameraAt({7.5f, 3.25f, -2.0f}, 0.0f);
    EXPECT_EQ(CameraManager::instance->currentDirection, static_cast<int>(Directions::North));
    // A placement would add its two lines of place and angles. The single line shows that the main
    // camera is only shown again, still standing where it was.
    EXPECT_EQ(back.InfoTexts(), std::vector<std::string>{"mainCamera"});
    EXPECT_EQ(ItemCanvas()->renderCamera.Get(), &MainCamera());
}

TEST_F(CameraManagerTest, TheWallFacedSurvivesACloseUp) {
    Tap("RightArrow");  // East
    // The closet is on the North wall and the camera faces East, so the close-up is opened by a
    // direct call that needs nothing in view.
    SubCameraZoomSetter::instance->SetSubCameraPosition(SubCameraZoomSetter::subCameraPositions::Piano);
    ExpectCloseUp();
    Tap("BackArrow");
    ExpectRoomView();
    EXPECT_EQ(CameraManager::instance->currentDirection, static_cast<int>(Directions::East));
    ExpectMainCameraAt({-5.0f, 3.25f, -2.0f}, 90.0f);
    Tap("RightArrow");  // and the turning goes on from there
    EXPECT_EQ(CameraManager::instance->currentDirection, static_cast<int>(Directions::South));
}

TEST_F(CameraManagerTest, MovingBetweenCloseUpsKeepsTheBackArrowAndTheArrowsHidden) {
    Tap("Closet");
    Tap("ClosetKey");  // a nested close-up
    ExpectCloseUp();
    // This move comes while the nested close-up's shared back button still exists; the back arrow
    // must stay shown all the same.
    SubCameraZoomSetter::instance->SetSubCameraPosition(SubCameraZoomSetter::subCameraPositions::Garden);
    ExpectCloseUp();
    EXPECT_EQ(ItemCanvas()->renderCamera.Get(), &SubCamera());
}

TEST_F(CameraManagerTest, ASecondInstanceInTheSceneRemovesItselfAndTheFirstStaysInCharge) {
    // Unloading has to clear both static instances, or the next scene would meet pointers to
    // destroyed components.
    runtime_.UnloadScene();
    EXPECT_EQ(CameraManager::instance, nullptr);
    EXPECT_EQ(SubCameraZoomSetter::instance, nullptr);

    // The extra text begins with a comma because it is added to the scene's list of objects after
    // an existing entry.
    LoadSceneText("Twice", ViewsSceneText(R"(,
        { "name": "MoreViews", "components": [
            { "type": "CameraManager", "mainCameraPositionSetter": "Views#MainCameraPositionSetter" },
            { "type": "SubCameraZoomSetter", "subCamera": "SubRig/SubCamera#Camera" } ] })"));
    CameraManager* first = scene().FindByPath("Views")->GetComponent<CameraManager>();
    SubCameraZoomSetter* firstZoom = scene().FindByPath("Views")->GetComponent<SubCameraZoomSetter>();
    EXPECT_EQ(CameraManager::instance, first);
    EXPECT_EQ(SubCameraZoomSetter::instance, firstZoom);
    // The duplicate is looked for after a frame has run. Its whole object goes, not just the two
    // components.
    Frames(1);
    EXPECT_EQ(scene().FindByPath("MoreViews"), nullptr);
    EXPECT_EQ(CameraManager::instance, first);
    EXPECT_EQ(SubCameraZoomSetter::instance, firstZoom);
    // The duplicate placed nothing: one placement at start.
    const auto lines = log_.InfoTexts();
    // The log covers both scenes, the one from SetUp and this one. A placement by the duplicate
    // would make the count 3.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "x: 7.5y: 3.25z: -2"), 2);  // one per loaded scene
    Tap("RightArrow");
    EXPECT_EQ(first->currentDirection, static_cast<int>(Directions::East));
}

}  // namespace
}  // namespace game::testing

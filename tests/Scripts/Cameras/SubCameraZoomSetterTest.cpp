// The close-up camera: the 55 viewpoints, the shared back button of nested close-ups, and
// the back arrow kept out of reach while a back button exists.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Cameras/CameraManager.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Canvas.h"
#include "tests/Scripts/Cameras/ViewsFixture.h"

namespace game::testing {
namespace {

using Pos = SubCameraZoomSetter::subCameraPositions;

// Counts the taps that reach it.
class TapCounter : public engine::Component {
public:
    int taps = 0;
    void Count() { ++taps; }
};

class SubCameraZoomSetterTest : public GameTest {
protected:
    void SetUp() override {
        RegisterZoomProbe(*registry_);
        LoadSceneText("GameScene", ViewsSceneText());
        ASSERT_NE(SubCameraZoomSetter::instance, nullptr);
    }

    SubCameraZoomSetter& Zoom() { return *SubCameraZoomSetter::instance; }
    engine::GameObject& SubCameraObject() { return *scene().FindByPath("SubRig/SubCamera"); }
    bool Shown(const char* path) {
        engine::GameObject* o = scene().FindByPath(path);
        return o && o->activeInHierarchy();
    }
    void ExpectSubCameraAtViewpoint(int i) {
        const engine::Transform& t = SubCameraObject().transform();
        const glm::vec3 p = ViewpointPosition(i);
        const glm::vec3 r = ViewpointRotation(i);
        EXPECT_NEAR(glm::distance(t.position(), p), 0.0f, 1e-3f);
        EXPECT_NEAR(t.eulerAngles().x, r.x, 1e-2f);
        EXPECT_NEAR(t.eulerAngles().y, r.y, 1e-2f);
        EXPECT_NEAR(t.eulerAngles().z, r.z, 1e-2f);
    }
    int SharedButtonsUnderParent() {
        engine::GameObject* parent = scene().FindByPath("Canvas/BackButtons");
        int n = 0;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (!parent->Child(i).destroyPending()) ++n;
        return n;
    }
};

TEST_F(SubCameraZoomSetterTest, TheCloseUpCameraIsHiddenUntilTheFirstCloseUp) {
    EXPECT_FALSE(SubCameraObject().activeSelf());
    EXPECT_EQ(Zoom().subCameraBackButtonObj.Get(), nullptr);
}

TEST_F(SubCameraZoomSetterTest, EveryViewpointShowsTheCameraAtItsMarkerAndLogsItsName) {
    ASSERT_EQ(static_cast<int>(Pos::Max), 55);
    ASSERT_EQ(SubCameraPositionNames().size(), 56u);
    // The names as the log writes them, spot-checked against their values.
    const std::pair<Pos, const char*> named[] = {
        {Pos::Desk, "Desk"},
        {Pos::Kettle, "Kettle"},
        {Pos::Hishimochi_02, "Hishimochi_02"},
        {Pos::Monoire_BoxRight_Key, "Monoire_BoxRight_Key"},
        {Pos::SideChest_Magagine, "SideChest_Magagine"},
        {Pos::Piano, "Piano"},
        {Pos::WashitsuSecond_FutonInOshiire, "WashitsuSecond_FutonInOshiire"},
        {Pos::Fusuma_Exit, "Fusuma_Exit"},
        {Pos::Max, "Max"},
    };
    EXPECT_EQ(static_cast<int>(Pos::Kettle), 14);
    EXPECT_EQ(static_cast<int>(Pos::Piano), 45);
    EXPECT_EQ(static_cast<int>(Pos::Fusuma_Exit), 54);
    for (const auto& [pos, name] : named) EXPECT_STREQ(SubCameraPositionName(pos), name);

    for (int i = 0; i < static_cast<int>(Pos::Max); ++i) {
        const auto pos = static_cast<Pos>(i);
        SCOPED_TRACE(SubCameraPositionName(pos));
        engine::LogCapture moved(logger_);
        Zoom().SetSubCameraPosition(pos);
        EXPECT_TRUE(SubCameraObject().activeInHierarchy());
        ExpectSubCameraAtViewpoint(i);
        EXPECT_EQ(moved.InfoTexts(), (std::vector<std::string>{
                                         "subcamera", std::string("Set SubCameraPos") + SubCameraPositionName(pos)}));
        EXPECT_EQ(engine::Camera::Active(scene()), SubCameraObject().GetComponent<engine::Camera>());
    }
    EXPECT_TRUE(log_.ErrorTexts().empty());
}

TEST_F(SubCameraZoomSetterTest, MovingWithinACloseUpChangesOnlyTheCloseUpCamera) {
    Zoom().SetSubCameraPosition(Pos::SideChest);
    const glm::vec3 mainBefore = scene().FindByPath("Main Camera")->transform().position();
    Zoom().SetSubCameraPosition(Pos::SideChest_DrawerKey);
    ExpectSubCameraAtViewpoint(static_cast<int>(Pos::SideChest_DrawerKey));
    EXPECT_TRUE(Shown("Canvas/BackArrow"));
    EXPECT_FALSE(Shown("Canvas/RightArrow"));
    EXPECT_FALSE(Shown("Main Camera"));
    EXPECT_EQ(scene().FindByPath("Main Camera")->transform().position(), mainBefore);
    EXPECT_EQ(CameraManager::instance->currentDirection, 0);
}

TEST_F(SubCameraZoomSetterTest, TheSharedBackButtonLeadsToTheParentViewpointAndGoes) {
    Tap("Closet");
    Tap("ClosetKey");
    ExpectSubCameraAtViewpoint(static_cast<int>(Pos::MonoireKey));
    engine::GameObject* button = Zoom().subCameraBackButtonObj.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent(), scene().FindByPath("Canvas/BackButtons"));
    EXPECT_EQ(SharedButtonsUnderParent(), 1);

    // While it exists, a tap where the back arrow is reaches the back button instead.
    std::string why;
    const auto arrowPoint = engine::TapPointOf(scene(), *scene().FindByPath("Canvas/BackArrow"), why);
    ASSERT_TRUE(arrowPoint) << why;
    EXPECT_TRUE(engine::TapReaches(engine::HitTest(scene(), *arrowPoint), *button));

    engine::LogCapture back(logger_);
    Tap("SharedBackButton");
    auto* probe = scene().FindByPath("Closet")->GetComponent<ZoomProbe>();
    EXPECT_EQ(probe->backs, 1);
    EXPECT_EQ(back.InfoTexts(), (std::vector<std::string>{"subcamera", "Set SubCameraPosMonoire", "Destroy"}));
    ExpectSubCameraAtViewpoint(static_cast<int>(Pos::Monoire));
    EXPECT_EQ(Zoom().subCameraBackButtonObj.Get(), nullptr);
    EXPECT_EQ(scene().Find("SharedBackButton"), nullptr);
    EXPECT_EQ(SharedButtonsUnderParent(), 0);
    // Still in the close-up, with the back arrow to leave it.
    EXPECT_TRUE(Shown("SubRig/SubCamera"));
    EXPECT_TRUE(Shown("Canvas/BackArrow"));
    Tap("BackArrow");
    EXPECT_TRUE(Shown("Main Camera"));
    EXPECT_FALSE(Shown("SubRig/SubCamera"));
    EXPECT_EQ(probe->backs, 1);  // the back arrow runs no back handler
}

// A second room object, the table, whose key (seen in the closet's close-up, beside the
// closet's key) opens its nested close-up at the closet key's viewpoint. Seen from there: a
// part of the table, an item bound to the table lying elsewhere in the scene, and, at the edge
// of the view, another key of the closet's.
std::string TableBesideTheCloset() {
    auto before = [](Pos pos, float side) {
        const int view = static_cast<int>(pos);
        const float yaw = glm::radians(ViewpointRotation(view).y);
        return InFrontOfViewpoint(view, 8.0f) + side * glm::vec3(std::cos(yaw), 0.0f, -std::sin(yaw));
    };
    const glm::vec3 tableKey = before(Pos::Monoire, 2.0f);
    const glm::vec3 part = before(Pos::MonoireKey, -2.0f);
    const glm::vec3 item = before(Pos::MonoireKey, 0.0f);
    const glm::vec3 edge = before(Pos::MonoireKey, 2.0f);
    auto collider = [](const char* name, glm::vec3 at, const char* target, const char* method) {
        return room::ObjectAt(name, at, room::TapCollider(target, method, 0.8f));
    };
    return ",\n" +
           fmt::format(
               R"({{ "name": "Table", "components": [ {{ "type": "ZoomProbe" }}, {{ "type": "TapCounter" }} ], "children": [ {} ] }})",
               collider("TableLock", part, "Table#TapCounter", "Count")) +
           ",\n" + collider("TableKey", tableKey, "Table#ZoomProbe", "OnKeyClick") + ",\n" +
           collider("TableItem", item, "Table#TapCounter", "Count") + ",\n" +
           collider("ClosetKeyAtTheEdge", edge, "Closet#ZoomProbe", "OnKeyClick");
}

TEST_F(SubCameraZoomSetterTest, WhileTheSharedBackButtonIsShownOnlyTheObjectThatMadeItTakesTaps) {
    registry_->Register<TapCounter>("TapCounter").Handler("Count", &TapCounter::Count);
    LoadSceneText("GameScene", ViewsSceneText(TableBesideTheCloset()));
    auto* table = Find("Table")->GetComponent<TapCounter>();
    auto* tableProbe = Find("Table")->GetComponent<ZoomProbe>();

    Tap("Closet");
    Tap("TableKey");
    ExpectSubCameraAtViewpoint(static_cast<int>(Pos::MonoireKey));
    ASSERT_EQ(SharedButtonsUnderParent(), 1);

    // The closet's key at the edge of the table's close-up takes the tap and does nothing: no
    // second close-up and back button over this one.
    Tap("ClosetKeyAtTheEdge");
    Frames(1);
    EXPECT_EQ(SharedButtonsUnderParent(), 1);
    ExpectSubCameraAtViewpoint(static_cast<int>(Pos::MonoireKey));
    // The table's own part and the item bound to it still take taps.
    Tap("TableLock");
    Tap("TableItem");
    EXPECT_EQ(table->taps, 2);

    Tap("SharedBackButton");
    EXPECT_EQ(tableProbe->backs, 1);
    Frames(1);
    EXPECT_EQ(SharedButtonsUnderParent(), 0);
    const auto* edge = Find("ClosetKeyAtTheEdge")->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(Zoom().TakesTapOf(*edge));

    // A close-up that looks into the closet's place lets its taps through too; one made outside
    // a tap (a delayed step) has no bounds.
    Tap("TableKey");
    EXPECT_FALSE(Zoom().TakesTapOf(*edge));
    Zoom().LetTapsThrough(Find("Closet"));
    EXPECT_TRUE(Zoom().TakesTapOf(*edge));
    Tap("SharedBackButton");
    Zoom().SetSubCameraPosition(Pos::MonoireKey);
    Zoom().CreateBackButton();
    EXPECT_TRUE(Zoom().TakesTapOf(*edge));
}

TEST_F(SubCameraZoomSetterTest, EveryNestedCloseUpGetsAFreshButtonWithOnlyItsCreatorsListener) {
    Tap("Closet");
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        Tap("ClosetKey");
        EXPECT_EQ(SharedButtonsUnderParent(), 1);
        Tap("SharedBackButton");
        EXPECT_EQ(scene().FindByPath("Closet")->GetComponent<ZoomProbe>()->backs, round);
        Frames(1);
        EXPECT_EQ(SharedButtonsUnderParent(), 0);
    }
}

// An opening's later step runs after its wait, or at once when a way out of the close-ups is
// tapped first: the back button, the back arrow, either turning arrow.
TEST_F(SubCameraZoomSetterTest, AWayOutTappedDuringAnOpeningsWaitFinishesTheOpeningFirst) {
    struct Exit {
        const char* name;
        std::function<void()> tap;
        std::function<void()> undo;  // back to the room view facing the closet
    };
    CameraManager& views = *CameraManager::instance;
    const std::vector<Exit> exits = {
        {"back button", [this] { Tap("SharedBackButton"); }, [this] { Tap("BackArrow"); }},
        {"back arrow", [this] { Tap("BackArrow"); }, [] {}},
        {"turn left", [&views] { views.TurnLeft(); },
         [this, &views] {
             Tap("BackArrow");
             views.TurnRight();
         }},
        {"turn right", [&views] { views.TurnRight(); },
         [this, &views] {
             Tap("BackArrow");
             views.TurnLeft();
         }},
    };
    auto* probe = scene().FindByPath("Closet")->GetComponent<ZoomProbe>();
    for (const Exit& exit : exits) {
        SCOPED_TRACE(exit.name);
        Tap("Closet");
        if (std::string(exit.name) == "back button") Tap("ClosetKey");
        std::vector<std::string> order;
        Zoom().OpenAfter(*probe, 0.5, [&order] { order.push_back("opened"); });
        Frames(10);
        EXPECT_TRUE(Zoom().HasPendingOpenings());
        exit.tap();
        order.push_back("left");
        EXPECT_EQ(order, (std::vector<std::string>{"opened", "left"}));
        EXPECT_FALSE(Zoom().HasPendingOpenings());
        Frames(40);
        EXPECT_EQ(order, (std::vector<std::string>{"opened", "left"})) << "an opening runs once";
        exit.undo();
        ASSERT_TRUE(Shown("Main Camera"));
    }

    // Untouched, it runs after its wait; a step may begin the next, and a way out finishes both.
    Tap("Closet");
    int steps = 0;
    Zoom().OpenAfter(*probe, 0.5, [&] {
        ++steps;
        Zoom().OpenAfter(*probe, 0.0, [&steps] { ++steps; });
    });
    Frames(29);
    EXPECT_EQ(steps, 0);
    Frames(1);
    EXPECT_EQ(steps, 1);
    Zoom().OpenAfter(*probe, 0.5, [&] {
        ++steps;
        Zoom().OpenAfter(*probe, 0.5, [&steps] { ++steps; });
    });
    Frames(1);  // the first chain's second step
    EXPECT_EQ(steps, 2);
    Tap("BackArrow");
    EXPECT_EQ(steps, 4);
    EXPECT_FALSE(Zoom().HasPendingOpenings());

    // An opening whose owner has gone is dropped.
    Tap("Closet");
    bool ran = false;
    Zoom().OpenAfter(*probe, 0.5, [&ran] { ran = true; });
    scene().Destroy(scene().FindByPath("Closet"));
    Frames(1);
    Tap("BackArrow");
    Frames(40);
    EXPECT_FALSE(ran);
}

TEST_F(SubCameraZoomSetterTest, AHoleInTheViewpointTableIsReportedAndTheCameraStaysPut) {
    Zoom().SetSubCameraPosition(Pos::Desk);
    Zoom().cameraPositions.resize(10);
    engine::LogCapture moved(logger_);
    Zoom().SetSubCameraPosition(Pos::Fusuma_Exit);
    ExpectSubCameraAtViewpoint(static_cast<int>(Pos::Desk));
    EXPECT_TRUE(Shown("SubRig/SubCamera"));
    ASSERT_EQ(moved.ErrorTexts().size(), 1u);
    EXPECT_NE(moved.ErrorTexts()[0].find("Fusuma_Exit"), std::string::npos);
    EXPECT_TRUE(moved.Contains("Set SubCameraPosFusuma_Exit"));
}

TEST_F(SubCameraZoomSetterTest, WithoutATemplateNoButtonIsCreatedAndTheErrorSaysWhy) {
    Zoom().subCameraBackButton = engine::ObjectTemplate();
    engine::LogCapture created(logger_);
    Zoom().CreateBackButton();
    EXPECT_EQ(Zoom().subCameraBackButtonObj.Get(), nullptr);
    EXPECT_EQ(created.ErrorTexts().size(), 1u);
    Zoom().ZoomBackButtonClick(Pos::Desk);  // nothing to destroy: still moves and logs
    EXPECT_TRUE(created.Contains("Destroy"));
}

// A dial seen from the key's viewpoint, with its digit pinned to it for that viewpoint alone.
std::string DialAtTheKeysViewpoint() {
    const int key = static_cast<int>(Pos::MonoireKey);
    const glm::vec3 at = InFrontOfViewpoint(key, 5.0f);
    return fmt::format(R"(,
    {{ "name": "Dial", "position": {} }},
    {{ "name": "Labels", "components": [ {{ "type": "Canvas" }} ], "children": [
        {{ "name": "DialLabel", "components": [ {{ "type": "RectTransform", "rect": [0, 0, 130, 130] }},
            {{ "type": "WorldAnchor", "target": "Dial", "viewpoint": "Viewpoints/VP{}" }} ], "children": [
            {{ "name": "Digit", "components": [ {{ "type": "RectTransform", "rect": [0, 0, 140, 140] }},
                {{ "type": "Text", "text": "7", "raycastTarget": true }} ] }} ] }} ] }})",
                       room::Vec(at), key);
}

TEST_F(SubCameraZoomSetterTest, AViewDrawnAsEnteredKeepsTheDigitsItShowedThoughTheCameraHasMoved) {
    LoadSceneText("GameScene", ViewsSceneText(DialAtTheKeysViewpoint()));
    Zoom().SetSubCameraPosition(Pos::MonoireKey);
    Frames(1);
    ASSERT_TRUE(Shown("Labels/DialLabel/Digit"));
    const glm::vec2 digitAt = Find("Labels/DialLabel")->GetComponent<engine::RectTransform>()->anchoredPosition;

    Zoom().SetSubCameraPositionAfterEntry(Pos::Monoire);
    Frames(1);
    // The lock's own digit goes with its viewpoint; a copy stands where it was, taking no taps.
    EXPECT_FALSE(Shown("Labels/DialLabel/Digit"));
    engine::GameObject* copy = Find("Labels/DialLabel (leaving)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<engine::RectTransform>()->anchoredPosition, digitAt);
    const auto* digit = copy->FindChild("Digit")->GetComponent<engine::Text>();
    EXPECT_EQ(digit->text, "7");
    EXPECT_FALSE(digit->raycastTarget);
    // Gone when the view comes round.
    Wait(SubCameraZoomSetter::kEntryShownSeconds);
    EXPECT_EQ(Find("Labels/DialLabel (leaving)"), nullptr);
}

}  // namespace
}  // namespace game::testing

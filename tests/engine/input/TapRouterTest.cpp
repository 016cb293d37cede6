/*
 * Checks that a tap reaches the right target: a canvas graphic first, otherwise the nearest box
 * along the camera's ray. The fixture builds a fresh scene for each test, and its TapLog gathers
 * an id per handler run, so both the order and the absence of taps show in one vector. Some tests
 * deliver taps and compare that vector, others ask HitTest or CanvasRect about the geometry alone.
 * The last test uses no fixture and plays the camera's projection against its inverse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

class TapLog : public Component {
public:
    std::vector<int> taps;
    void Tapped(int which) { taps.push_back(which); }
};

// The TypeInfo is static, so it is built on the first call only and the handler found in it stays
// valid for every binding made later.
const HandlerInfo* TappedHandler() {
    static TypeInfo info = [] {
        TypeInfo t;
        TypeBuilder<TapLog>(t).Handler("Tapped", &TapLog::Tapped);
        return t;
    }();
    return info.FindHandler("Tapped");
}

// A camera at the origin looking along +z, boxes straight ahead, a canvas over it all.
class TapRouterTest : public testing::Test {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>(runtime, "T");
        GameObject& cam = scene->CreateObject("Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>();
        log = &scene->CreateObject("Log").AddComponent<TapLog>();
        GameObject& canvas = scene->CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        panel = &scene->CreateObject("Panel", &canvas);
        auto& rt = panel->AddComponent<RectTransform>();
        rt.anchoredPosition = {0, -800};  // near the bottom of the screen
        rt.sizeDelta = {200, 200};
        image = &panel->AddComponent<Image>();
        button = &panel->AddComponent<Button>();
        // 100 is no box's id in these tests, so the log tells a button click from a collider's
        // handler.
        button->AddListener([this] { log->taps.push_back(100); });
    }

    // The id is bound as the handler's argument: a tap on this box appends exactly that number to
    // the log.
    BoxCollider& AddBox(const std::string& name, float z, int id) {
        GameObject& o = scene->CreateObject(name);
        o.transform().SetLocalPosition({0, 0, z});
        auto& box = o.AddComponent<BoxCollider>();
        box.onTap = Binding(Ref<Component>(log), TappedHandler(), id);
        return box;
    }

    // Declared before the scene, which is constructed with it: members are destroyed in reverse
    // order, so the scene goes first.
    Runtime runtime;
    std::unique_ptr<Scene> scene;
    TapLog* log = nullptr;
    GameObject* panel = nullptr;
    Image* image = nullptr;
    Button* button = nullptr;
    const glm::vec2 centre{540, 960};
    const glm::vec2 bottom{540, 1760};  // the panel's centre in reference points
};

// The three taps cover both ways of taking a box out: with Near enabled it wins (2), with its
// collider disabled Far is hit (1), and with the collider enabled again but its object inactive
// Far is hit once more (1).
TEST_F(TapRouterTest, NearestEnabledColliderOnAShownObjectTakesTheTap) {
    AddBox("Far", 10, 1);
    BoxCollider& nearBox = AddBox("Near", 5, 2);
    DeliverTapAtReference(*scene, centre);
    nearBox.enabled = false;
    DeliverTapAtReference(*scene, centre);
    nearBox.enabled = true;
    scene->FindByPath("Near")->SetActive(false);
    DeliverTapAtReference(*scene, centre);
    EXPECT_EQ(log->taps, (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(HitTest(*scene, {10, 10}).collider, nullptr);  // beside every box
}

TEST_F(TapRouterTest, UserInterfaceTakesTheTapBeforeTheRoomAndBlocksItEvenWithoutAButton) {
    GameObject& lowBox = scene->CreateObject("Low");
    lowBox.transform().SetLocalPosition({0, -2.5f, 5});  // behind the panel on screen
    lowBox.AddComponent<BoxCollider>().size = {10, 2, 1};
    lowBox.GetComponent<BoxCollider>()->onTap = Binding(Ref<Component>(log), TappedHandler(), 7);
    // Makes sure the point really lies on the panel, whose centre is at 1760 and whose half height
    // is 100, before the taps below rely on it.
    ASSERT_EQ(HitTest(*scene, {540, 1700}).graphic, image);

    DeliverTapAtReference(*scene, {540, 1700});
    // A button that is not interactable still blocks: its image remains a raycast target, so
    // neither 100 nor 7 is logged.
    button->interactable = false;
    DeliverTapAtReference(*scene, {540, 1700});  // consumed, nothing runs
    image->raycastTarget = false;
    DeliverTapAtReference(*scene, {540, 1700});  // now the room gets it
    EXPECT_EQ(log->taps, (std::vector<int>{100, 7}));
}

// The cover is created after the panel under the same canvas, so it wins where both overlap. It is
// 50 wide and reaches 25 from the centre, so a point 40 aside falls to the panel; scaled by 2 it
// reaches 50 and takes that point too.
TEST_F(TapRouterTest, LaterSiblingsDrawOnTopAndScaleAroundThePivotCountsForHits) {
    GameObject& cover = scene->CreateObject("Cover", panel->parent());
    auto& rt = cover.AddComponent<RectTransform>();
    rt.anchoredPosition = {0, -800};
    rt.sizeDelta = {50, 50};
    auto& coverImage = cover.AddComponent<Image>();
    EXPECT_EQ(HitTest(*scene, bottom).graphic, &coverImage);
    EXPECT_EQ(HitTest(*scene, bottom + glm::vec2(40, 0)).graphic, image);
    cover.transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(HitTest(*scene, bottom + glm::vec2(40, 0)).graphic, &coverImage);
    // Canvas rectangles count y upwards while tap points count it downwards: the centre at 1760
    // from the top is 1920 - 1760 = 160 here, and 50 either way gives 110 to 210.
    const UiRect r = rt.CanvasRect();
    EXPECT_EQ(r.min, glm::vec2(490, 110));
    EXPECT_EQ(r.max, glm::vec2(590, 210));
}

TEST_F(TapRouterTest, AnchorsStretchWithTheParent) {
    auto& rt = *panel->GetComponent<RectTransform>();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, 20};
    // Between separate anchors sizeDelta is added to the stretch: 1080 - 40 = 1040 wide, so x runs
    // from 20 to 1060. The y anchors coincide, so 100 is the plain height, standing 20 above the
    // bottom edge.
    rt.sizeDelta = {-40, 100};
    const UiRect r = rt.CanvasRect();
    EXPECT_EQ(r.min, glm::vec2(20, 20));
    EXPECT_EQ(r.max, glm::vec2(1060, 120));
}

TEST_F(TapRouterTest, ScreenTapsAreLetterboxedIntoTheReferenceRectangle) {
    AddBox("Box", 5, 3);
    // A landscape-ish screen twice as wide as needed: the game sits in the middle.
    const Viewport screen = Viewport::Fit({2 * 540.0f * 2, 960.0f});
    DeliverTap(*scene, {100, 480}, screen);   // left bar: nothing
    // The screen is 2160 by 960, so the 1080 by 1920 reference is halved to 540 by 960 and starts
    // at x = 810. This point maps to the reference centre, where the box is.
    DeliverTap(*scene, {1080, 480}, screen);  // the centre of the game
    EXPECT_EQ(log->taps, std::vector<int>{3});
}

TEST(CameraProjection, ProjectingAPointAndCastingARayBackAgree) {
    Runtime runtime;
    Scene scene(runtime, "T");
    GameObject& cam = scene.CreateObject("Camera");
    cam.transform().SetLocalPosition({1, 2, -3});
    cam.transform().SetLocalEulerAngles({20, 30, 0});
    auto& camera = cam.AddComponent<Camera>();
    const glm::vec3 world(2.0f, 0.5f, 6.0f);
    glm::vec2 point;
    // Asserted rather than expected, because point has no value to go on with if the projection
    // fails.
    ASSERT_TRUE(camera.WorldToViewportPoint(world, point));
    const Ray ray = camera.ViewportPointToRay(point);
    const glm::vec3 toPoint = glm::normalize(world - ray.origin);
    // The dot product of two unit vectors is 1 only when they point the same way, so the ray must
    // pass through the original point.
    EXPECT_NEAR(glm::dot(toPoint, ray.direction), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace engine

// Labels pinned to points of the room: where they land on the canvas and when they show.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/EngineComponents.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/WorldAnchor.h"

namespace engine {
namespace {

// A camera at the origin looking along +z (60 degrees up and down the portrait screen), a
// dial ten units ahead and a label on the canvas pinned to it from the camera's viewpoint.
constexpr const char* kScene = R"({
  "scene": "Anchors",
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "components": [ { "type": "Camera" } ] },
    { "name": "Viewpoint" },
    { "name": "Lock", "position": [0, 0, 10], "children": [ { "name": "Dial", "position": [1, 2, 0] } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Label", "components": [ { "type": "RectTransform", "rect": [0, 0, 100, 100] },
          { "type": "WorldAnchor", "target": "Lock/Dial", "offset": [0, -1, 0], "viewpoint": "Viewpoint" } ],
        "children": [ { "name": "Digit", "components": [ { "type": "RectTransform", "rect": [0, 0, 100, 100] },
                                                          { "type": "Text", "text": "7" } ] } ] } ] } ]
})";

class WorldAnchorTest : public testing::Test {
protected:
    void SetUp() override {
        SceneReadResult read = ReadSceneText(kScene, "Anchors.json");
        ASSERT_TRUE(read.errors.empty()) << read.errors.front();
        auto definition = read.definition;
        runtime.RegisterScene("Anchors", [definition](Scene& scene) {
            for (const auto& e : BuildScene(definition, scene)) ADD_FAILURE() << e;
        });
        ASSERT_TRUE(runtime.LoadSceneNow("Anchors"));
        runtime.Step();
    }

public:  // the case table below changes the scene through these
    Scene& scene() { return *runtime.activeScene(); }
    GameObject& Object(const std::string& path) { return *scene().FindByPath(path); }
    bool DigitShown() { return Object("Canvas/Label/Digit").activeSelf(); }

    Runtime runtime{Services{.registry = EngineRegistry()}};

private:
    static std::shared_ptr<Registry> EngineRegistry() {
        auto registry = std::make_shared<Registry>();
        RegisterEngineComponents(*registry);
        return registry;
    }
};

TEST_F(WorldAnchorTest, TheLabelSitsWhereItsPointShowsThroughTheCamera) {
    // The point (1, 1, 10) lies right of and above the screen's centre; its projection is
    // the label's centre, in canvas units (origin bottom-left, y up).
    glm::vec2 expected;
    ASSERT_TRUE(Object("Camera").GetComponent<Camera>()->WorldToViewportPoint({1, 1, 10}, expected));
    const UiRect rect = Object("Canvas/Label").GetComponent<RectTransform>()->CanvasRect();
    const Canvas& canvas = *Object("Canvas").GetComponent<Canvas>();
    EXPECT_NEAR(rect.center().x, ReferenceToCanvas(canvas, expected).x, 0.01f);
    EXPECT_NEAR(rect.center().y, ReferenceToCanvas(canvas, expected).y, 0.01f);
    EXPECT_GT(rect.center().x, 540.0f);
    EXPECT_GT(rect.center().y, 960.0f);
    EXPECT_NEAR(rect.size().x, 100.0f, 0.01f);
    EXPECT_TRUE(DigitShown());

    // It follows the dial when the dial moves.
    Object("Lock/Dial").transform().SetLocalPosition({-1, 2, 0});
    runtime.Step();
    EXPECT_LT(Object("Canvas/Label").GetComponent<RectTransform>()->CanvasRect().center().x, 540.0f);
}

TEST_F(WorldAnchorTest, ChildrenShowOnlyWhileTheTargetIsShownInViewFromTheViewpoint) {
    struct Case {
        const char* what;
        std::function<void(WorldAnchorTest&)> change, undo;
    };
    const Case cases[] = {
        {"camera away from the viewpoint",
         [](WorldAnchorTest& t) {
             t.Object("Camera").transform().SetLocalPosition({0, 0, 0.5f});
         },
         [](WorldAnchorTest& t) {
             t.Object("Camera").transform().SetLocalPosition({0, 0, 0});
         }},
        {"target hidden", [](WorldAnchorTest& t) { t.Object("Lock").SetActive(false); },
         [](WorldAnchorTest& t) { t.Object("Lock").SetActive(true); }},
        {"target behind the camera",
         [](WorldAnchorTest& t) {
             t.Object("Camera").transform().SetLocalEulerAngles({0, 180, 0});
         },
         [](WorldAnchorTest& t) {
             t.Object("Camera").transform().SetLocalEulerAngles({0, 0, 0});
         }},
        {"no camera renders", [](WorldAnchorTest& t) { t.Object("Camera").SetActive(false); },
         [](WorldAnchorTest& t) { t.Object("Camera").SetActive(true); }},
    };
    for (const Case& c : cases) {
        c.change(*this);
        runtime.Step();
        EXPECT_FALSE(DigitShown()) << c.what;
        c.undo(*this);
        runtime.Step();
        EXPECT_TRUE(DigitShown()) << c.what;
    }
}

TEST_F(WorldAnchorTest, WithoutAViewpointTheLabelShowsFromAnywhereThePointIsInView) {
    Object("Canvas/Label").GetComponent<WorldAnchor>()->viewpoint.Reset();
    Object("Camera").transform().SetLocalPosition({0, 0, 3});
    runtime.Step();
    EXPECT_TRUE(DigitShown());
}

}  // namespace
}  // namespace engine

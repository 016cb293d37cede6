// A scroll view shows whole blocks only, a viewful at a time, and its buttons only while
// there is more that way.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/EngineComponents.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// A view 300 high holding blocks 100, 100, 150, 80 and 400 high, 10 apart: the last one is
// taller than the view.
constexpr const char* kScene = R"({
  "scene": "Scroll",
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "View", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 300] },
          { "type": "ScrollView", "spacing": 10, "upButton": "Canvas/Up", "downButton": "Canvas/Down" } ],
        "children": [
          { "name": "B0", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 100] } ] },
          { "name": "B1", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 100] } ] },
          { "name": "B2", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 150] } ] },
          { "name": "B3", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 80] } ] },
          { "name": "B4", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 400] } ] } ] },
      { "name": "Up", "components": [ { "type": "RectTransform", "rect": [0, -300, 100, 100] } ] },
      { "name": "Down", "components": [ { "type": "RectTransform", "rect": [0, -300, 100, 100] } ] } ] } ]
})";

class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents(Registry::Global());
        SceneReadResult read = ReadSceneText(kScene, "Scroll.json");
        ASSERT_TRUE(read.errors.empty()) << read.errors.front();
        auto definition = read.definition;
        runtime.RegisterScene("Scroll", [definition](Scene& scene) {
            for (const auto& e : BuildScene(definition, scene)) ADD_FAILURE() << e;
        });
        ASSERT_TRUE(runtime.LoadSceneNow("Scroll"));
        runtime.Step();
        view = scene().FindByPath("Canvas/View")->GetComponent<ScrollView>();
    }

    Scene& scene() { return *runtime.activeScene(); }
    // The shown blocks' numbers, in order ("01").
    std::string Shown() {
        std::string shown;
        for (int i = 0; i < 5; ++i)
            if (scene().FindByPath("Canvas/View/B" + std::to_string(i))->activeSelf()) shown += std::to_string(i);
        return shown;
    }
    bool ButtonShown(const char* name) { return scene().FindByPath(std::string("Canvas/") + name)->activeSelf(); }
    UiRect RectOf(const std::string& path) {
        return scene().FindByPath(path)->GetComponent<RectTransform>()->CanvasRect();
    }

    Runtime runtime;
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, TurnsAViewfulAtATimeAndShowsOnlyWholeBlocks) {
    struct Step {
        const char* action;  // "", "down" or "up"
        const char* shown;
        bool up;
        bool down;
    };
    const Step steps[] =
        {
            {"", "01", false, true},    {"down", "23", true, true},
            {"down", "4", true, false},  // taller than the view: shown alone rather than not at all
            {"down", "4", true, false}, {"up", "23", true, true},
            {"up", "01", false, true},  {"up", "01", false, true},
        };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.action) + " -> " + step.shown);
        if (std::string(step.action) == "down") view->ScrollDown();
        if (std::string(step.action) == "up") view->ScrollUp();
        runtime.Step();
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(ButtonShown("Up"), step.up);
        EXPECT_EQ(ButtonShown("Down"), step.down);
    }
    // Stacked from the view's top, 10 apart.
    const UiRect area = RectOf("Canvas/View");
    EXPECT_FLOAT_EQ(RectOf("Canvas/View/B0").max.y, area.max.y);
    EXPECT_FLOAT_EQ(RectOf("Canvas/View/B1").max.y, area.max.y - 110.0f);
    EXPECT_FLOAT_EQ(RectOf("Canvas/View/B1").min.y, area.max.y - 210.0f);
}

// Blocks that grew (a larger text size) never leave the view scrolled past its end.
TEST_F(ScrollViewTest, AFirstBlockPastTheEndComesBackToTheLastViewful) {
    view->ScrollDown();
    view->ScrollDown();
    scene().FindByPath("Canvas/View/B3")->GetComponent<RectTransform>()->sizeDelta.y = 0.0f;
    view->first = 9;
    runtime.Step();
    EXPECT_EQ(Shown(), "4");
    scene().FindByPath("Canvas/View/B4")->GetComponent<RectTransform>()->sizeDelta.y = 100.0f;
    runtime.Step();
    EXPECT_EQ(Shown(), "234");
    EXPECT_FALSE(ButtonShown("Down"));
}

}  // namespace
}  // namespace engine

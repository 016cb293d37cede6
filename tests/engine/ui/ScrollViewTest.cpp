// A scroll view shows whole blocks only, a viewful at a time or where a finger drags it, and
// its buttons only while there is more that way.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/input/TapRouter.h"
#include "engine/platform/EngineComponents.h"
#include "engine/platform/PointerTaps.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// A view 300 high holding blocks 100, 100, 150, 80 and 400 high, 10 apart: the last one is
// taller than the view. The view's top is at reference y 810; B1 and Down are buttons.
constexpr const char* kScene = R"({
  "scene": "Scroll",
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "View", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 300] },
          { "type": "ScrollView", "spacing": 10, "upButton": "Canvas/Up", "downButton": "Canvas/Down" } ],
        "children": [
          { "name": "B0", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 100] } ] },
          { "name": "B1", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 100] },
                                          { "type": "Image" }, { "type": "Button" } ] },
          { "name": "B2", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 150] } ] },
          { "name": "B3", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 80] } ] },
          { "name": "B4", "components": [ { "type": "RectTransform", "rect": [0, 0, 500, 400] } ] } ] },
      { "name": "Up", "components": [ { "type": "RectTransform", "rect": [0, -300, 100, 100] } ] },
      { "name": "Down", "components": [ { "type": "RectTransform", "rect": [0, -300, 100, 100] },
                                        { "type": "Image" }, { "type": "Button" } ] } ] } ]
})";

class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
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

    static std::shared_ptr<Registry> EngineRegistry() {
        auto registry = std::make_shared<Registry>();
        RegisterEngineComponents(*registry);
        return registry;
    }

    Runtime runtime{Services{.registry = EngineRegistry()}};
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

// Dragged by hand: the page follows, held at its top and its end (B4 alone, 470 down), turns
// back at once from either, shows only whole blocks on the way and settles on the nearest.
TEST_F(ScrollViewTest, ADraggedPageIsHeldAtBothEndsAndSettlesOnTheNearestBlock) {
    struct Step {
        float distance;  // the finger's travel up since the drag began; NAN: let go
        float position;
        const char* shown;
        bool up;
        bool down;
    };
    const Step steps[] = {
        {50.0f, 50.0f, "012", true, true},     // B0 and B2 cut by the view's edges
        {1000.0f, 470.0f, "4", true, false},   // held at the end
        {-1000.0f, 0.0f, "012", false, true},  // and at the top
        {-990.0f, 10.0f, "012", true, true},   // turning back moves it at once
        {NAN, 0.0f, "01", false, true},        // let go: B0 is nearest, and only whole blocks show
    };
    view->BeginDrag();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.distance);
        if (std::isnan(step.distance))
            view->EndDrag();
        else
            view->DragTo(step.distance);
        runtime.Step();
        EXPECT_FLOAT_EQ(view->Position(), step.position);
        EXPECT_EQ(Shown(), step.shown);
        EXPECT_EQ(ButtonShown("Up"), step.up);
        EXPECT_EQ(ButtonShown("Down"), step.down);
    }
    view->BeginDrag();
    view->DragTo(150.0f);
    const UiRect area = RectOf("Canvas/View");
    EXPECT_FLOAT_EQ(RectOf("Canvas/View/B1").max.y, area.max.y + 40.0f) << "where the finger put it";
    // B1 reaches 40 above the view (reference y 770 to 810): no tap reaches it there.
    EXPECT_EQ(UiHitTest(scene(), {540, 790}), nullptr);
    EXPECT_NE(UiHitTest(scene(), {540, 830}), nullptr);
    view->DragTo(180.0f);
    view->EndDrag();
    EXPECT_EQ(view->first, 2) << "settled at B2's top, 220 down";
    EXPECT_EQ(Shown(), "23");
}

// A finger, told apart as the hosts do: a short tap presses the button it is on; a drag that
// starts on it only scrolls; one that starts on a button off the page moves nothing at all.
TEST_F(ScrollViewTest, ATapPressesAButtonAndADragFromItOnlyScrolls) {
    RouteTaps(runtime);
    int b1 = 0;
    int down = 0;
    scene().FindByPath("Canvas/View/B1")->GetComponent<Button>()->AddListener([&] { ++b1; });
    scene().FindByPath("Canvas/Down")->GetComponent<Button>()->AddListener([&] { ++down; });
    auto finger = [&](glm::vec2 from, glm::vec2 to) {
        TapDetector detector;
        detector.Press(from);
        auto queue = [&](const std::vector<PointerStep>& steps) {
            for (const PointerStep& step : steps) runtime.QueuePointer({step.phase, glm::vec2(step.cursor)});
            runtime.Step();
        };
        for (int i = 1; i <= 4; ++i) queue(detector.Move(from + (to - from) * (static_cast<float>(i) / 4.0f)));
        queue(detector.Release(to));
    };
    struct Case {
        const char* what;
        glm::vec2 from, to;
        int b1, down;
        const char* shown;
    };
    const Case cases[] = {
        {"a tap on B1, wobbling", {540, 970}, {545, 975}, 1, 0, "01"},
        {"a drag up from B1 by a block", {540, 970}, {540, 860}, 0, 0, "12"},
        {"a drag up from Down", {540, 1260}, {540, 900}, 0, 0, "12"},
        {"a tap on Down", {540, 1260}, {540, 1260}, 0, 1, "12"},
        {"a drag far down from the page", {540, 850}, {540, 1800}, 0, 0, "01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b1 = down = 0;
        finger(c.from, c.to);
        EXPECT_EQ(b1, c.b1);
        EXPECT_EQ(down, c.down);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_FALSE(view->Dragging());
    }
}

// A drag that starts on something over the game (an ad) moves nothing under it, to its end.
TEST_F(ScrollViewTest, ADragTakenAtItsStartByTheInterceptorMovesNothing) {
    RouteTaps(runtime);
    runtime.SetTapInterceptor([](const PointerEvent& event) { return event.phase == PointerPhase::DragStart; });
    runtime.QueuePointer({PointerPhase::DragStart, {540, 970}});
    runtime.QueuePointer({PointerPhase::DragMove, {540, 600}});
    runtime.Step();
    EXPECT_FALSE(view->Dragging());
    runtime.QueuePointer({PointerPhase::DragEnd, {540, 600}});
    runtime.Step();
    EXPECT_EQ(Shown(), "01");
    EXPECT_FLOAT_EQ(view->Position(), 0.0f);
}

// A still page is not laid out again; each thing its layout follows is.
TEST_F(ScrollViewTest, APageIsLaidOutAgainOnlyWhenSomethingItFollowsChanged) {
    RectTransform& b1 = *scene().FindByPath("Canvas/View/B1")->GetComponent<RectTransform>();
    RectTransform& own = *scene().FindByPath("Canvas/View")->GetComponent<RectTransform>();
    struct Change {
        const char* what;
        std::function<void()> make;
        bool laidOut;
    };
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"the text size", [&] { runtime.SetTextScale(1.3f); }, true},
        {"the view's size", [&] { own.sizeDelta.y = 320.0f; }, true},
        {"a block's given height",
         [&] { scene().FindByPath("Canvas/View/B2")->GetComponent<RectTransform>()->sizeDelta.y = 140.0f; }, true},
        {"the first block", [&] { view->first = 1; }, true},
        {"nothing again", [] {}, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        runtime.Step();
        // The layout writes the shown blocks' places: a mark on B1's is gone once it ran.
        const float placed = b1.anchoredPosition.y;
        b1.anchoredPosition.y = 7.0f;
        change.make();
        runtime.Step();
        EXPECT_EQ(b1.anchoredPosition.y == 7.0f, !change.laidOut);
        b1.anchoredPosition.y = placed;
    }
}

}  // namespace
}  // namespace engine

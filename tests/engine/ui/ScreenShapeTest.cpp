// The layout on the screen shapes a phone or a tablet has: 9:16, 9:19.5, 9:21 and a wide
// one. Controls anchored to the top and bottom keep to those edges inside the safe area,
// centred ones stay centred, nothing overlaps, taps land where things are drawn, and the
// room's 9:16 view stays whole inside a taller one.

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "engine/input/TapRouter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

struct Shape {
    std::string name;
    glm::vec2 screen;       // pixels
    EdgeInsets safe;        // pixels from the screen's edges
    float referenceHeight;  // what the driver's tap coordinates span
};

const Shape kShapes[] = {
    {"9:16", {1080, 1920}, {}, 1920},
    {"9:19.5 with a notch", {1170, 2535}, {141, 0, 102, 0}, 2340},
    {"9:21", {1080, 2520}, {90, 0, 60, 0}, 2520},
    {"taller than 9:21", {1080, 2800}, {90, 0, 60, 0}, 2520},
    {"wide (a tablet on its side)", {2048, 1536}, {40, 0, 40, 0}, 1920},
};

class ScreenShapeTest : public testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        scene = std::make_unique<Scene>(runtime, "T");
        GameObject& canvasObject = scene->CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>().referenceResolution = {540, 960};  // half units, as a test canvas may
        top = &Add(canvasObject, "Top", {0.5f, 1}, {-210, -48}, {100, 70});
        bottom = &Add(canvasObject, "Bottom", {0.5f, 0}, {0, 95}, {480, 190});
        middle = &Add(canvasObject, "Middle", {0.5f, 0.5f}, {0, 0}, {300, 300});
        GameObject& dim = scene->CreateObject("Dim", &canvasObject);
        auto& dimRt = dim.AddComponent<RectTransform>();
        dimRt.sizeDelta = {540, 960};
        dim.AddComponent<Image>().extend = true;
        dim.SetActive(false);
        runtime.SetScreenSize(GetParam().screen);
        runtime.SetSafeArea(GetParam().safe);
    }

    RectTransform& Add(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size) {
        GameObject& o = scene->CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = anchor;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        o.AddComponent<Image>();
        o.AddComponent<Button>().AddListener([this, name] { tapped += name + " "; });
        return rt;
    }

    // An element's rectangle in screen pixels (origin top-left, y down).
    UiRect OnScreen(const RectTransform& rt) const {
        const Canvas& canvas = *rt.canvas();
        const UiRect r = rt.CanvasRect();
        const Viewport v = runtime.screen();
        const glm::vec2 a = v.ReferenceToScreen(CanvasToReference(canvas, r.min));
        const glm::vec2 b = v.ReferenceToScreen(CanvasToReference(canvas, r.max));
        return {glm::min(a, b), glm::max(a, b)};
    }

    Runtime runtime;
    std::unique_ptr<Scene> scene;
    RectTransform* top = nullptr;
    RectTransform* bottom = nullptr;
    RectTransform* middle = nullptr;
    std::string tapped;
};

TEST_P(ScreenShapeTest, ControlsKeepToTheSafeEdgesAndTapsFindThem) {
    const Shape& shape = GetParam();
    const Viewport v = runtime.screen();
    EXPECT_FLOAT_EQ(v.reference.x, 1080.0f);
    EXPECT_NEAR(v.reference.y, shape.referenceHeight, 0.5f);
    // The game's rectangle fills the screen's width on a portrait one up to 9:21, its
    // height on the others, and is centred.
    const float fillsWidth = v.size().x / shape.screen.x, fillsHeight = v.size().y / shape.screen.y;
    EXPECT_NEAR(glm::max(fillsWidth, fillsHeight), 1.0f, 1e-4f);
    if (shape.screen.y / shape.screen.x <= kTallestAspect + 1e-3f && shape.screen.y >= shape.screen.x * 16 / 9) {
        EXPECT_NEAR(fillsHeight, 1.0f, 1e-3f) << "no bars on a portrait screen up to 9:21";
    }
    EXPECT_NEAR(v.offset.x * 2 + v.size().x, shape.screen.x, 0.5f);

    const float safeTop = glm::max(shape.safe.top, v.offset.y);
    const float safeBottom = shape.screen.y - glm::max(shape.safe.bottom, v.offset.y);
    const UiRect t = OnScreen(*top), b = OnScreen(*bottom), m = OnScreen(*middle);
    EXPECT_NEAR(t.min.y, safeTop + (48 - 35) * 2 * v.scale, 0.5f) << "the top control keeps to the safe top";
    EXPECT_NEAR(b.max.y, safeBottom, 0.5f) << "the item bar sits on the safe bottom";
    EXPECT_NEAR(m.center().y, (safeTop + safeBottom) / 2, 0.5f);
    EXPECT_NEAR(m.center().x, shape.screen.x / 2, 0.5f);
    EXPECT_LT(t.max.y, m.min.y);
    EXPECT_LT(m.max.y, b.min.y);

    // A tap at each one's centre on screen reaches it, and only it.
    for (const RectTransform* rt : {top, bottom, middle}) DeliverTap(*scene, OnScreen(*rt).center(), v);
    EXPECT_EQ(tapped, "Top Bottom Middle ");
    tapped.clear();
    // The driver's reference points say the same.
    for (const RectTransform* rt : {top, bottom, middle})
        DeliverTap(*scene, v.ReferenceToScreen(*TapPointOf(*scene, rt->gameObject(), tapped)), v);
    EXPECT_EQ(tapped, "Top Bottom Middle ");
}

TEST_P(ScreenShapeTest, AnExtendedPanelCoversTheWholeScreen) {
    GameObject& dim = *scene->FindByPath("Canvas/Dim");
    dim.SetActive(true);
    const Viewport v = runtime.screen();
    // Past its rectangle, in a corner of the screen (a bar or under the notch), it takes the tap.
    EXPECT_EQ(UiHitTest(*scene, v.ScreenToReference({1, 1})), dim.GetComponent<Graphic>());
    EXPECT_EQ(UiHitTest(*scene, v.ScreenToReference(GetParam().screen - 1.0f)), dim.GetComponent<Graphic>());
}

TEST_P(ScreenShapeTest, TheRoomsNineBySixteenViewStaysWholeAndTapsCastTheSameRays) {
    GameObject& cam = scene->CreateObject("Camera");
    cam.transform().SetLocalPosition({0.5f, 1.2f, -4});
    cam.transform().SetLocalEulerAngles({12, -8, 0});
    auto& camera = cam.AddComponent<Camera>();
    const Viewport v = runtime.screen();
    // The corners of the 9:16 view stand at the same reference points, moved down by half of
    // what the screen adds in height.
    const float shift = (v.reference.y - kReferenceResolution.y) / 2;
    for (const glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1080, 0), glm::vec2(0, 1920), glm::vec2(1080, 1920)}) {
        const Ray ray = camera.ViewportPointToRay(corner);  // on a 9:16 screen
        glm::vec2 seen;
        ASSERT_TRUE(camera.WorldToViewportPoint(ray.origin + ray.direction * 5.0f, seen, v.reference));
        EXPECT_NEAR(seen.x, corner.x, 0.05f);
        EXPECT_NEAR(seen.y, corner.y + shift, 0.05f);
        const Ray back = camera.ViewportPointToRay(seen, v.reference);
        EXPECT_NEAR(glm::dot(back.direction, ray.direction), 1.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest, testing::ValuesIn(kShapes), [](const auto& shape) {
    std::string name;
    for (char c : shape.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

}  // namespace
}  // namespace engine

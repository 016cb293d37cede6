// "Show what can be tapped" in the shipped game: the menu closes, every reachable target of
// the view is outlined for two seconds; and the game can be played with one thumb: in the
// room views and the close-ups nothing that must be tapped sits in the top fifth of the screen
// but the menu.
#include <string>

#include "Scripts/Cameras/CameraManager.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/TapTargets/TapTargets.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/ui/Button.h"
#include "tests/content/ContentTest.h"

namespace game::testing {
namespace {

class TapTargetsTest : public ContentTest {
protected:
    void SetUp() override { LoadContentScene("GameScene"); }
    TapTargets& Targets() { return *FindAny("TargetsCanvas")->GetComponent<TapTargets>(); }
};

TEST_F(TapTargetsTest, OutlinesTheViewsTargetsForTwoSecondsWithTheMenuClosed) {
    Tap("MenuButton");
    Tap("TargetsButton");
    EXPECT_FALSE(FindAny("MenuPanel")->activeSelf());
    // The two arrows, the menu button, ten slots and the furniture of the North wall.
    const std::size_t roomTargets = Targets().outlinesShown();
    EXPECT_GE(roomTargets, 16u);
    Wait(1.9);
    EXPECT_EQ(Targets().outlinesShown(), roomTargets);
    Wait(0.2);
    EXPECT_EQ(Targets().outlinesShown(), 0u);
    // The outlines take no taps: the arrow under one still turns the view.
    Tap("MenuButton");
    Tap("TargetsButton");
    Tap("RightArrow");
    EXPECT_EQ(CameraManager::instance->currentDirection, 1);
}

// A target passes when a tap below the top fifth, somewhere on it, reaches it.
void ExpectNothingToTapInTheTopFifth(engine::Scene& scene, const std::string& view) {
    constexpr float kTopFifth = 1920.0f / 5.0f;
    const engine::Camera* camera = engine::Camera::Active(scene);
    ASSERT_NE(camera, nullptr) << view;
    auto check = [&](const engine::GameObject& object, engine::UiRect rect) {
        if (object.name() == "MenuButton") return;
        std::string why;
        const std::optional<glm::vec2> at = engine::TapPointOf(scene, object, why);
        const bool onScreen = at && at->x >= 0.0f && at->x <= 1080.0f && at->y >= 0.0f && at->y <= 1920.0f;
        if (!onScreen || !engine::TapReaches(engine::HitTest(scene, *at), object)) return;  // not in this view
        rect.min = glm::max(rect.min, glm::vec2(0.0f, kTopFifth));
        rect.max = glm::min(rect.max, glm::vec2(1080.0f, 1920.0f));
        bool below = false;
        for (int i = 0; i < 7 && !below && rect.max.y > rect.min.y; ++i)
            for (int j = 0; j < 7 && !below; ++j) {
                const glm::vec2 p = rect.min + (rect.max - rect.min) * glm::vec2(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f) / 7.0f;
                below = engine::TapReaches(engine::HitTest(scene, p), object);
            }
        EXPECT_TRUE(below) << object.Path() << " in " << view << " can only be tapped in the top fifth";
    };
    // A collider without a handler (a wall above the shoji) only stops taps: nothing to tap there.
    for (const engine::BoxCollider* box : scene.FindObjectsOfType<engine::BoxCollider>())
        if (box->enabled && box->onTap) check(box->gameObject(), ScreenRectOf(*box, *camera));
    for (const engine::Button* button : scene.FindObjectsOfType<engine::Button>()) {
        const auto* rt = button->gameObject().GetComponent<engine::RectTransform>();
        const engine::UiRect r = rt->CanvasRect();
        const glm::vec2 a = engine::CanvasToReference(*rt->canvas(), r.min);
        const glm::vec2 b = engine::CanvasToReference(*rt->canvas(), r.max);
        check(button->gameObject(), {glm::min(a, b), glm::max(a, b)});
    }
}

TEST_F(TapTargetsTest, NothingToTapSitsInTheTopFifthOfTheRoomViewsButTheMenu) {
    for (int wall = 0; wall < 4; ++wall) {
        ExpectNothingToTapInTheTopFifth(scene(), "wall " + std::to_string(wall));
        Tap("RightArrow");
    }
}

// The same in every close-up, as it stands when the scene starts.
TEST_F(TapTargetsTest, NothingToTapSitsInTheTopFifthOfTheCloseUps) {
    using Pos = SubCameraZoomSetter::subCameraPositions;
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    ASSERT_NE(zoom, nullptr);
    for (int i = 0; i < static_cast<int>(Pos::Max); ++i) {
        zoom->SetSubCameraPosition(static_cast<Pos>(i));
        Frames(1);
        ExpectNothingToTapInTheTopFifth(scene(), std::string("close-up ") + SubCameraPositionName(static_cast<Pos>(i)));
    }
}

}  // namespace
}  // namespace game::testing

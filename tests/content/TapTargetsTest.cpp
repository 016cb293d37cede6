// "Show what can be tapped" in the shipped game: the menu closes, every reachable target of
// the view is outlined for two seconds; and the game can be played with one thumb: in the
// room views and the close-ups nothing that must be tapped sits in the top fifth of the screen
// but the menu.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

    // What a tap could change: which objects show, where they stand, which colliders take taps.
    std::vector<float> WorldState() {
        std::vector<float> state;
        scene().ForEachObject([&state](engine::GameObject& object) {
            state.push_back(object.activeSelf() ? 1.0f : 0.0f);
            const glm::vec3 p = object.transform().position();
            const glm::quat q = object.transform().rotation();
            state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        });
        for (const engine::BoxCollider* box : scene().FindObjectsOfType<engine::BoxCollider>(true))
            state.push_back(box->enabled ? 1.0f : 0.0f);
        return state;
    }

    // A target only reached in the top fifth of the view shown, and where a tap reaches it.
    struct AtTheTop {
        std::string view;
        std::string path;
        glm::vec2 at;
        bool button = false;  // on a canvas: the game's own controls, always within the thumb's reach
    };

    // Sorts the targets of the view shown (but the menu button) into those a tap below the top
    // fifth, somewhere on them, reaches, and those only reached above it.
    void Survey(const std::string& view, std::set<std::string>& lower, std::vector<AtTheTop>& onlyAtTheTop) {
        constexpr float kTopFifth = 1920.0f / 5.0f;
        const engine::Camera* camera = engine::Camera::Active(scene());
        ASSERT_NE(camera, nullptr) << view;
        auto check = [&](const engine::GameObject& object, engine::UiRect rect, bool button) {
            if (object.name() == "MenuButton") return;
            std::string why;
            const std::optional<glm::vec2> at = engine::TapPointOf(scene(), object, why);
            const bool onScreen = at && at->x >= 0.0f && at->x <= 1080.0f && at->y >= 0.0f && at->y <= 1920.0f;
            if (!onScreen || !engine::TapReaches(engine::HitTest(scene(), *at), object)) return;  // not in this view
            rect.min = glm::max(rect.min, glm::vec2(0.0f, kTopFifth));
            rect.max = glm::min(rect.max, glm::vec2(1080.0f, 1920.0f));
            bool below = false;
            for (int i = 0; i < 7 && !below && rect.max.y > rect.min.y; ++i)
                for (int j = 0; j < 7 && !below; ++j) {
                    const glm::vec2 p =
                        rect.min + (rect.max - rect.min) *
                                       glm::vec2(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f) / 7.0f;
                    below = engine::TapReaches(engine::HitTest(scene(), p), object);
                }
            if (below)
                lower.insert(object.Path());
            else
                onlyAtTheTop.push_back({view, object.Path(), *at, button});
        };
        // A collider without a handler (a wall above the shoji) only stops taps: nothing to tap there.
        for (const engine::BoxCollider* box : scene().FindObjectsOfType<engine::BoxCollider>())
            if (box->enabled && box->onTap) check(box->gameObject(), ScreenRectOf(*box, *camera), false);
        for (const engine::Button* button : scene().FindObjectsOfType<engine::Button>()) {
            const auto* rt = button->gameObject().GetComponent<engine::RectTransform>();
            const engine::UiRect r = rt->CanvasRect();
            const glm::vec2 a = engine::CanvasToReference(*rt->canvas(), r.min);
            const glm::vec2 b = engine::CanvasToReference(*rt->canvas(), r.max);
            check(button->gameObject(), {glm::min(a, b), glm::max(a, b)}, true);
        }
    }

    // A tap on a target only reached at the top passes when it changes nothing in that view
    // (the puzzle box seen at the edge of another close-up, which only its own close-up opens);
    // a button on a canvas never does.
    void ExpectTheTapChangesNothing(const AtTheTop& target) {
        EXPECT_FALSE(target.button) << target.path << " in " << target.view << " can only be tapped in the top fifth";
        if (target.button) return;
        const std::vector<float> before = WorldState();
        runtime_.QueueTap(target.at);
        Wait(0.2);
        EXPECT_EQ(WorldState(), before) << target.path << " in " << target.view
                                        << " can only be tapped in the top fifth";
    }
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

TEST_F(TapTargetsTest, NothingToTapSitsInTheTopFifthOfTheRoomViewsButTheMenu) {
    for (int wall = 0; wall < 4; ++wall) {
        std::set<std::string> lower;
        std::vector<AtTheTop> onlyAtTheTop;
        Survey("wall " + std::to_string(wall), lower, onlyAtTheTop);
        for (const AtTheTop& target : onlyAtTheTop) ExpectTheTapChangesNothing(target);
        Tap("RightArrow");
    }
}

// In the close-ups, as they stand when the scene starts: a target seen only at the top of one
// close-up is fine when another view (a wall or a close-up) shows it lower, where the thumb
// reaches it (the magazine seen above the side chest's drawer), or when a tap on it there does
// nothing.
TEST_F(TapTargetsTest, NothingToTapSitsInTheTopFifthOfTheCloseUps) {
    using Pos = SubCameraZoomSetter::subCameraPositions;
    SubCameraZoomSetter* zoom = SubCameraZoomSetter::instance;
    ASSERT_NE(zoom, nullptr);
    std::set<std::string> lower;
    std::vector<AtTheTop> onlyAtTheTop;
    for (int wall = 0; wall < 4; ++wall) {
        std::vector<AtTheTop> ignored;  // the walls have a test of their own
        Survey("wall " + std::to_string(wall), lower, ignored);
        Tap("RightArrow");
    }
    for (int i = 0; i < static_cast<int>(Pos::Max); ++i) {
        zoom->SetSubCameraPosition(static_cast<Pos>(i));
        Frames(1);
        Survey(SubCameraPositionName(static_cast<Pos>(i)), lower, onlyAtTheTop);
    }
    ASSERT_FALSE(lower.empty());
    for (const AtTheTop& target : onlyAtTheTop) {
        if (!target.button && lower.count(target.path)) continue;
        const std::vector<std::string>& names = SubCameraPositionNames();
        const auto view = std::find(names.begin(), names.end(), target.view);
        ASSERT_NE(view, names.end()) << target.view;
        zoom->SetSubCameraPosition(static_cast<Pos>(view - names.begin()));
        Frames(1);
        ExpectTheTapChangesNothing(target);
    }
}

}  // namespace
}  // namespace game::testing

#include "engine/platform/PointerTaps.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/scene/Viewport.h"

namespace engine {
namespace {

TEST(PointerTaps, CursorScalesToTheFramebuffer) {
    struct Case {
        const char* name;
        glm::dvec2 cursor;
        glm::ivec2 window;
        glm::ivec2 framebuffer;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"content scale 1", {270.0, 480.0}, {540, 960}, {540, 960}, {270.0f, 480.0f}},
        {"content scale 2", {270.0, 480.0}, {540, 960}, {1080, 1920}, {540.0f, 960.0f}},
        {"content scale 1.5", {100.5, 3.0}, {720, 1280}, {1080, 1920}, {150.75f, 4.5f}},
        {"bottom-right corner", {540.0, 960.0}, {540, 960}, {1080, 1920}, {1080.0f, 1920.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<glm::vec2> pixel = CursorToFramebuffer(c.cursor, c.window, c.framebuffer);
        ASSERT_TRUE(pixel.has_value());
        EXPECT_FLOAT_EQ(pixel->x, c.expected.x);
        EXPECT_FLOAT_EQ(pixel->y, c.expected.y);
    }
}

TEST(PointerTaps, AMinimisedWindowMapsNothing) {
    EXPECT_FALSE(CursorToFramebuffer({10.0, 10.0}, {0, 0}, {0, 0}).has_value());
    EXPECT_FALSE(CursorToFramebuffer({10.0, 10.0}, {540, 960}, {0, 0}).has_value());
}

// A landscape window on a screen of content scale 2: the portrait game sits in the middle
// of a 1920 x 1080 framebuffer with bars left and right. A click must land on the same
// reference point the player sees under the cursor, and a click on a bar on none.
TEST(PointerTaps, ClicksInALetterboxedLandscapeWindow) {
    const glm::ivec2 window{960, 540};
    const glm::ivec2 framebuffer{1920, 1080};
    const Viewport viewport = Viewport::Fit(glm::vec2(framebuffer));
    struct Case {
        glm::dvec2 cursor;
        bool inGame;
        glm::vec2 reference;
    };
    // The game's rectangle is 607.5 x 1080 pixels from x = 656.25, i.e. 303.75 screen
    // coordinates wide from x = 328.125.
    const Case cases[] = {
        {{480.0, 270.0}, true, {540.0f, 960.0f}},
        {{328.125, 0.0}, true, {0.0f, 0.0f}},
        {{631.875, 540.0}, true, {1080.0f, 1920.0f}},
        {{100.0, 270.0}, false, {}},
        {{700.0, 100.0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor.x << ", " << c.cursor.y);
        const glm::vec2 pixel = *CursorToFramebuffer(c.cursor, window, framebuffer);
        ASSERT_EQ(viewport.Contains(pixel), c.inGame);
        if (!c.inGame) continue;
        const glm::vec2 reference = viewport.ScreenToReference(pixel);
        EXPECT_NEAR(reference.x, c.reference.x, 1e-3f);
        EXPECT_NEAR(reference.y, c.reference.y, 1e-3f);
    }
}

// What a press, some moves and a release come to, as "phase@x,y" steps.
std::string Steps(const std::vector<PointerStep>& steps) {
    std::string text;
    const char* names[] = {"tap", "start", "move", "end"};
    for (const PointerStep& s : steps)
        text += fmt::format("{}{}@{},{}", text.empty() ? "" : " ", names[static_cast<int>(s.phase)], s.cursor.x,
                            s.cursor.y);
    return text;
}

TEST(PointerTaps, APressAndAReleaseCloseTogetherIsATapAtThePress) {
    TapDetector taps;
    taps.Press({100.0, 200.0});
    EXPECT_EQ(Steps(taps.Move({104.0, 205.0})), "") << "a wobble is no drag";
    EXPECT_EQ(Steps(taps.Release({106.0, 208.0})), "tap@100,200");  // 10 away: still a tap
    EXPECT_FALSE(taps.IsPressed());
}

TEST(PointerTaps, DragsAndStrayReleasesAreNoTaps) {
    TapDetector taps;
    taps.Press({100.0, 200.0});
    EXPECT_EQ(Steps(taps.Release({100.0, 210.5})), "start@100,200 move@100,210.5 end@100,210.5") << "a drag";
    EXPECT_EQ(Steps(taps.Release({100.0, 200.0})), "") << "a release with no press";
    taps.Press({10.0, 10.0});
    EXPECT_EQ(Steps(taps.Cancel()), "");
    EXPECT_EQ(Steps(taps.Release({10.0, 10.0})), "") << "a press forgotten when focus went";
    taps.Press({50.0, 50.0});
    EXPECT_EQ(Steps(taps.Release({50.0, 50.0})), "tap@50,50") << "taps work again after all that";
}

// Once the finger has gone past the wobble it drags from the press on, even back where it
// started; a hover moves nothing, and a drag cut off (focus lost) ends where it was.
TEST(PointerTaps, ADragStartsAtThePressAndFollowsToTheRelease) {
    TapDetector taps;
    EXPECT_EQ(Steps(taps.Move({5.0, 5.0})), "") << "a hover";
    taps.Press({100.0, 500.0});
    EXPECT_EQ(Steps(taps.Move({100.0, 480.0})), "start@100,500 move@100,480");
    EXPECT_EQ(Steps(taps.Move({100.0, 498.0})), "move@100,498");
    EXPECT_TRUE(taps.IsDragging());
    EXPECT_EQ(Steps(taps.Release({100.0, 500.0})), "move@100,500 end@100,500");
    taps.Press({0.0, 0.0});
    taps.Move({0.0, 40.0});
    EXPECT_EQ(Steps(taps.Cancel()), "end@0,40");
    EXPECT_FALSE(taps.IsPressed());
}

}  // namespace
}  // namespace engine

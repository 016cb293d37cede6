/*
 * Builds a loading layer of n dots, runs the frame clock and checks the pulse wave from outside,
 * by positions, scales, the layer's active state and the number of live tweens. Load comes first
 * in each test, since it sets the player that the test drives. The wave checks sample the scales
 * once a frame and compare an image with image 0 some frames earlier, so they rest on 60 frames a
 * second. Neighbours are 1 / n s apart: 12 frames for five images, 15 for four.
 */
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/LoadingAnimPlayer/LoadingAnimPlayer.h"
#include "engine/ui/Canvas.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// A loading layer with n images in a row and the player that drives them.
std::string LoadingScene(int n) {
    std::string images;
    std::string refs;
    for (int i = 0; i < n; ++i) {
        images +=
            fmt::format(R"({}{{ "name": "Dot{}", "components": [ {{ "type": "RectTransform", "rect": [0, 0, 40, 40] }},
                                  {{ "type": "Image", "sprite": "loading-dot" }} ] }})",
                        i ? "," : "", i);
        // The player gets its images as paths in row order, so image i of the wave is Dot i of the
        // scene.
        refs += fmt::format(R"({}"LoadingCanvas/Dot{}")", i ? "," : "", i);
    }
    return fmt::format(R"({{ "scene": "Loading", "objects": [
        {{ "name": "LoadingCanvas", "components": [ {{ "type": "Canvas" }} ], "children": [ {} ] }},
        {{ "name": "Loading", "components": [ {{ "type": "LoadingAnimPlayer",
            "loadingImages": [{}], "loadingImageCanvas": "LoadingCanvas" }} ] }} ] }})",
                       images, refs);
}

class LoadingAnimPlayerTest : public testing::GameTest {
protected:
    void Load(int n) {
        LoadSceneText("Loading", LoadingScene(n));
        // Borrowed from the loaded scene, so each Load has to fetch it afresh.
        player_ = Find("Loading")->GetComponent<LoadingAnimPlayer>();
        ASSERT_NE(player_, nullptr);
    }
    engine::GameObject& Dot(int i) { return *scene().FindByPath(fmt::format("LoadingCanvas/Dot{}", i)); }
    float X(int i) { return Dot(i).GetComponent<engine::RectTransform>()->anchoredPosition.x; }
    float Y(int i) { return Dot(i).GetComponent<engine::RectTransform>()->anchoredPosition.y; }
    float Scale(int i) { return Dot(i).transform().localScale().x; }
    bool LayerShown() { return scene().FindByPath("LoadingCanvas")->activeSelf(); }
    // scales[frame][image] over the next `frames` frames.
    std::vector<std::vector<float>> Record(int n, int frames) {
        std::vector<std::vector<float>> scales;
        for (int f = 0; f < frames; ++f) {
            // The clock moves before the scales are read, so row 0 is the state one frame after
            // the call.
            Frames(1);
            std::vector<float> row;
            for (int i = 0; i < n; ++i) row.push_back(Scale(i));
            scales.push_back(row);
        }
        return scales;
    }

    LoadingAnimPlayer* player_ = nullptr;
};

TEST_F(LoadingAnimPlayerTest, StartsHidden) {
    Load(5);
    EXPECT_FALSE(LayerShown());
    EXPECT_EQ(runtime_.tweens().ActiveCount(), 0u);
}

TEST_F(LoadingAnimPlayerTest, TheRowIsCentredAndSpansAboutSixHundredUnits) {
    struct Case {
        int n;
        std::vector<float> xs;
    };
    // The step is 600 / (n - 1) and the row is centred on 0: five images give 600 / 4 = 150, so x
    // runs from -2 * 150 to 2 * 150. A single image has no gap to divide by and sits at 0.
    for (const Case& c : {Case{5, {-300, -150, 0, 150, 300}}, Case{4, {-300, -100, 100, 300}},
                          Case{7, {-300, -200, -100, 0, 100, 200, 300}},
                          // 600 / 7 drops its remainder (85): the row is a little short of 600.
                          Case{8, {-297.5f, -212.5f, -127.5f, -42.5f, 42.5f, 127.5f, 212.5f, 297.5f}}, Case{1, {0}}}) {
        SCOPED_TRACE(c.n);
        Load(c.n);
        player_->PlayAnimation();
        EXPECT_TRUE(LayerShown());
        for (int i = 0; i < c.n; ++i) {
            EXPECT_FLOAT_EQ(X(i), c.xs[static_cast<std::size_t>(i)]) << "image " << i;
            EXPECT_FLOAT_EQ(Y(i), 0.0f);
        }
        // One tween for each image. Tweens left over from the previous case would make this count
        // too high.
        EXPECT_EQ(runtime_.tweens().ActiveCount(), static_cast<std::size_t>(c.n));
    }
}

TEST_F(LoadingAnimPlayerTest, EachImagePulsesToDoubleSizeOnceACycleAfterTheOneOnItsLeft) {
    Load(5);
    player_->PlayAnimation();
    // Image 4 begins 0.8 s after image 0: until then it rests.
    Wait(0.8);
    EXPECT_FLOAT_EQ(Scale(4), 1.0f);
    EXPECT_GT(Scale(0), 1.0f);  // image 0 is shrinking back
    // At 1.3 s image 4 is 0.5 s into its pulse, which is the peak.
    Wait(0.5);
    EXPECT_NEAR(Scale(4), 2.0f, 1e-3f);
    EXPECT_NEAR(Scale(0), 1.0f, 1e-3f);  // resting until its next cycle at 2 s

    // Long after: every image repeats image 0's pulse 0.2 s per place later, with the same
    // cycle for all, so the wave still runs left to right.
    Wait(20.0 - 1.3);
    // The clock now stands at 20 s, ten whole cycles of 2 s. Two cycles are recorded so that each
    // frame of the first has its twin in the second.
    const int cycleFrames = static_cast<int>(LoadingAnimPlayer::DURATION * 60);
    std::vector<std::vector<float>> scales = Record(5, 2 * cycleFrames);
    float largest = 0.0f;
    for (int f = 0; f < static_cast<int>(scales.size()); ++f) {
        largest = std::max(largest, scales[static_cast<std::size_t>(f)][0]);
        for (int i = 1; i < 5; ++i) {
            const int earlier = f - 12 * i;  // i / 5 s at 60 frames a second
            // Image 4 at frame 48 is matched with image 0 at frame 0; before that, the frame it
            // needs lies ahead of the recording.
            if (earlier < 0) continue;
            EXPECT_NEAR(scales[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)],
                        scales[static_cast<std::size_t>(earlier)][0], 1e-3f)
                << "image " << i << " at frame " << f;
        }
        if (f + cycleFrames < static_cast<int>(scales.size())) {
            EXPECT_NEAR(scales[static_cast<std::size_t>(f)][0], scales[static_cast<std::size_t>(f + cycleFrames)][0],
                        1e-3f);
        }
    }
    // Without this a row that never moved would pass the comparisons above. Image 0 is enough, as
    // the others were matched to it.
    EXPECT_NEAR(largest, 2.0f, 1e-3f);
}

TEST_F(LoadingAnimPlayerTest, StoppingStopsEveryImageAndHidesTheLayer) {
    Load(5);
    player_->PlayAnimation();
    Wait(1.1);  // several images mid-pulse
    player_->StopAnimation();
    EXPECT_FALSE(LayerShown());
    EXPECT_EQ(runtime_.tweens().ActiveCount(), 0u);
    // Longer than a whole cycle, so a delayed pulse that outlived the stop would have begun by
    // now.
    Wait(3.0);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Scale(i), 1.0f) << "image " << i;

    // Shown again without the pulses: at rest.
    player_->LoadingImageCanvasActive();
    EXPECT_TRUE(LayerShown());
    Wait(1.0);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Scale(i), 1.0f) << "image " << i;
    EXPECT_EQ(runtime_.tweens().ActiveCount(), 0u);
}

TEST_F(LoadingAnimPlayerTest, PlayingAgainLeavesOnePulsePerImageStartingAfresh) {
    Load(4);
    player_->PlayAnimation();
    Wait(0.6);
    // Called in mid-wave: the first four tweens must go, or the count would be eight, and the
    // scales they had reached must return to 1.
    player_->PlayAnimation();
    EXPECT_EQ(runtime_.tweens().ActiveCount(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(Scale(i), 1.0f);

    // The same wave as a first start: image i follows image 0 by i / 4 s (15 frames).
    std::vector<std::vector<float>> scales = Record(4, 150);
    for (int f = 0; f < 150; ++f) {
        for (int i = 1; i < 4; ++i) {
            // The longest lag is 3 * 15 = 45 frames, so image 3 is compared from frame 45 on.
            if (f - 15 * i < 0) continue;
            EXPECT_NEAR(scales[static_cast<std::size_t>(f)][static_cast<std::size_t>(i)],
                        scales[static_cast<std::size_t>(f - 15 * i)][0], 1e-3f)
                << "image " << i << " at frame " << f;
        }
    }
    // One stop has to be enough after two starts.
    player_->StopAnimation();
    EXPECT_EQ(runtime_.tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace game

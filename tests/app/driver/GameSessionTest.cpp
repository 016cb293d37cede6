#include "app/driver/GameSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/ads/AdsSdk.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Files.h"
#include "tests/support/TempFolder.h"

namespace driver {
namespace {

// A content folder with one sound recipe and nothing else.
struct SoundContent {
    engine::TempFolder folder;
    std::string content = folder.Path("content");

    SoundContent() {
        EXPECT_TRUE(engine::CreateDirectories(engine::PathJoin(content, "audio")));
        EXPECT_TRUE(engine::WriteTextFileAtomic(
            engine::PathJoin(content, "audio/effects.json"),
            R"({ "clips": { "Tap": { "layers": [ { "voice": "osc", "note": "A4", "length": 0.1 } ] } } })"));
    }

    GameSessionOptions Options() const {
        GameSessionOptions options;
        options.content = content;
        options.dataDir = folder.Path("data");
        options.clips = GameSessionOptions::Clips::Later;
        return options;
    }
};

TEST(GameSession, SoundsAreMadeOnlyWhenADeviceOpens) {
    SoundContent fixture;
    {
        GameSession session(fixture.Options());
        session.MakeSounds(fixture.folder.Path("cache"), [] { return std::unique_ptr<engine::AudioBackend>(); });
        // Nothing could be heard, so nothing is made, held or kept for later starts.
        EXPECT_EQ(session.content().clipLibrary().Find("Tap"), nullptr);
        EXPECT_FALSE(std::filesystem::exists(fixture.folder.Path("cache")));
    }
    GameSession session(fixture.Options());
    engine::NullAudioBackend* device = nullptr;
    session.MakeSounds(fixture.folder.Path("cache"), [&device] {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        device = backend.get();
        return backend;
    });
    const auto tap = session.content().clipLibrary().Find("Tap");
    ASSERT_NE(tap, nullptr);
    EXPECT_FALSE(tap->samples.empty());
    ASSERT_NE(device, nullptr);
    session.runtime().services().audio->PlayEffect(*tap, 1.0f);
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_EQ(device->Played()[0].clip, "Tap");
}

// The ads are laid out in the safe area of the screen as it is now, also after a window is
// resized or a phone turned: the full-screen ad's close button keeps to the safe area's
// top-right corner.
TEST(GameSession, AdsFollowTheScreenWhenItChanges) {
    SoundContent fixture;
    GameSessionOptions options = fixture.Options();
    options.ads = engine::AdsMode::Fill;
    GameSession session(std::move(options));
    engine::Runtime& runtime = session.runtime();
    std::shared_ptr<engine::RewardedAd> ad;
    engine::RewardedAd::Load(*runtime.services().ads, "unit-rewarded", engine::AdRequest{},
                             [&ad](std::shared_ptr<engine::RewardedAd> served, auto) { ad = std::move(served); });
    for (int frame = 0; frame < 600 && !ad; ++frame) runtime.Step();
    ASSERT_NE(ad, nullptr);
    ad->Show(nullptr);
    runtime.Step();

    struct Screen {
        glm::vec2 size;
        engine::EdgeInsets safe;
    };
    // Insets at the sides narrow the ads' points; a notch and a home bar move them down.
    const Screen screens[] = {{{1080.0f, 1920.0f}, {0.0f, 90.0f, 0.0f, 60.0f}},
                              {{1170.0f, 2532.0f}, {141.0f, 0.0f, 102.0f, 0.0f}},
                              {{1170.0f, 2532.0f}, {141.0f, 120.0f, 102.0f, 0.0f}},
                              {{1080.0f, 1920.0f}, {}}};
    // The close button's middle, 12 + 22 points in from the corner.
    const float inset = 34.0f * engine::kAdPointsToReference;
    for (const Screen& screen : screens) {
        runtime.SetScreenSize(screen.size);
        runtime.SetSafeArea(screen.safe);
        runtime.Step();
        const engine::Viewport v = runtime.screen();
        const std::optional<glm::vec2> close = session.AdClosePoint();
        ASSERT_TRUE(close.has_value());
        EXPECT_NEAR(close->x, v.reference.x - v.safe.right - inset, 0.01f) << screen.size.x << "x" << screen.size.y;
        EXPECT_NEAR(close->y, v.safe.top + inset, 0.01f) << screen.size.x << "x" << screen.size.y;
    }
}

}  // namespace
}  // namespace driver

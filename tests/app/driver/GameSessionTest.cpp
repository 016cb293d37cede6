#include "app/driver/GameSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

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
        engine::Logger log;
        EXPECT_TRUE(engine::CreateDirectories(log, engine::PathJoin(content, "audio")));
        EXPECT_TRUE(engine::WriteTextFileAtomic(
            log, engine::PathJoin(content, "audio/effects.json"),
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

}  // namespace
}  // namespace driver

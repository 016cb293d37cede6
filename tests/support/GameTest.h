#pragma once
// The fixture every game test starts from: a logger of its own, a fresh data folder,
// settings, a recording audio backend, a scripted ad network, a headless platform, the
// engine's and the game's components registered, and a runtime with all of them as its
// services to load a small scene into.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "Scripts/GameComponents.h"
#include "engine/ads/AdsSdk.h"
#include "engine/ads/ScriptedAdNetwork.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/input/TapRouter.h"
#include "engine/platform/ContentLibrary.h"
#include "engine/platform/EngineComponents.h"
#include "engine/platform/Platform.h"
#include "engine/render/ViewCapture.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFonts.h"

namespace game::testing {

class GameTest : public ::testing::Test {
protected:
    // Scenes named but not registered come from contentRoot's scenes folder.
    explicit GameTest(std::string contentRoot = "content")
        : settings_(folder_.Path("settings.json"), logger_),
          ads_(adNetwork_),
          content_(logger_, std::move(contentRoot)),
          runtime_(MakeServices()) {
        engine::RouteTaps(runtime_);
        // The machine's fonts, or under node the file the page's font is cut from.
        content_.SetFontPaths(TestFontPaths(logger_));
        runtime_.AddFrameHook([this](double now, double) { ads_.Tick(now); });
    }
    ~GameTest() override {
        runtime_.UnloadScene();  // scene objects go before the services they use
    }

    engine::Services MakeServices() {
        registry_ = std::make_shared<engine::Registry>();
        engine::RegisterEngineComponents(*registry_);
        RegisterGameComponents(*registry_);
        engine::Services services;
        services.settings = &settings_;
        services.dataFolder = folder_.Root();
        services.platform = &platform_;
        services.audio = &audio_;
        services.ads = &ads_;
        services.registry = registry_;
        services.content = &content_;
        services.views = &views_;
        services.log = &logger_;
        return services;
    }

    // Registers a scene made from scene-file text (named in the text or by name) and loads it
    // now; load errors fail the test.
    engine::Scene& LoadSceneText(const std::string& name, const std::string& text) {
        RegisterSceneText(name, text);
        EXPECT_TRUE(runtime_.LoadSceneNow(name));
        return *runtime_.activeScene();
    }
    // Registers it for a later LoadScene(name) (a scene change the game makes).
    void RegisterSceneText(const std::string& name, const std::string& text) {
        engine::SceneReadResult read = engine::ReadSceneText(text, name + ".json");
        for (const auto& e : read.errors) ADD_FAILURE() << e;
        auto definition = read.definition;
        runtime_.RegisterScene(name, [definition, name](engine::Scene& scene) {
            if (!definition) return;
            for (const auto& e : engine::BuildScene(definition, scene)) ADD_FAILURE() << name << ": " << e;
        });
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime_.Step();
    }
    // Advances whole frames at 60 fps (0.5 s = 30 frames).
    void Wait(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }

    // Taps the shown object by name as a player would (at its on-screen centre, only if that
    // point reaches it), then runs the frame that delivers the tap.
    void Tap(const std::string& name) {
        engine::Scene* scene = runtime_.activeScene();
        ASSERT_NE(scene, nullptr);
        engine::GameObject* target = scene->Find(name);
        ASSERT_NE(target, nullptr) << "no shown object named " << name;
        std::string why;
        std::optional<glm::vec2> point = engine::TapPointOf(*scene, *target, why);
        ASSERT_TRUE(point) << "cannot tap " << name << ": " << why;
        ASSERT_TRUE(engine::TapReaches(engine::HitTest(*scene, *point), *target))
            << "a tap on " << name << " reaches something else";
        runtime_.QueueTap(*point);  // the headless screen is the reference resolution
        runtime_.Step();
    }

    engine::Scene& scene() { return *runtime_.activeScene(); }
    engine::GameObject* Find(const std::string& nameOrPath) { return scene().Find(nameOrPath); }
    std::optional<std::string> ReadDataFile(const std::string& name) { return engine::ReadTextFile(DataFile(name)); }
    std::string DataFile(std::string_view name) const { return runtime_.services().DataFile(name); }

    // Where the runtime and everything the fixture built write their lines; log_ records
    // them all, from the fixture's start.
    engine::Logger logger_;
    engine::TempFolder folder_;
    engine::Settings settings_;
    engine::NullAudioBackend audio_;
    engine::HeadlessPlatform platform_;
    engine::ScriptedAdNetwork adNetwork_;
    engine::MobileAds ads_;
    // The content makes no sounds: scenes get silent clips of the names they give.
    engine::ContentLibrary content_;
    engine::ViewPictures views_;
    // Tests register component types of their own here as well.
    std::shared_ptr<engine::Registry> registry_;
    engine::LogCapture log_{logger_};
    engine::Runtime runtime_;
};

}  // namespace game::testing

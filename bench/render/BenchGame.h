#pragma once
// The shipped game for the render benchmarks: a session as the window runs it, but silent, on a
// headless platform and with a data folder of its own (removed again), with one frame of the
// scene run, as the window runs a frame of the game before it draws one.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <glm/glm.hpp>

#include "Scripts/GameComponents.h"
#include "app/driver/GameSession.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"

namespace bench {

struct BenchGame {
    std::string dataDir;
    engine::HeadlessPlatform platform;
    // Null when the scene did not load.
    std::unique_ptr<driver::GameSession> session;

    BenchGame(const char* scene, glm::ivec2 size, const char* folderName) {
        dataDir = (std::filesystem::temp_directory_path() / folderName).string();
        driver::GameSessionOptions options;
        options.content = TATAMI_CONTENT_DIR;
        options.dataDir = dataDir;
        options.clips = driver::GameSessionOptions::Clips::Silent;
        options.registerComponents = game::RegisterGameComponents;
        options.platform = &platform;
        session = std::make_unique<driver::GameSession>(std::move(options));
        session->runtime().SetScreenSize(glm::vec2(size));
        if (!session->runtime().LoadSceneNow(scene)) {
            session.reset();
            return;
        }
        session->runtime().Frame(1.0 / 60.0);
    }
    ~BenchGame() {
        session.reset();
        std::error_code error;
        std::filesystem::remove_all(dataDir, error);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
};

}  // namespace bench

// Two games in one process, each with services of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/GameComponents.h"
#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "app/driver/DriverScript.h"
#include "app/driver/GameSession.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "tests/support/TempFolder.h"

namespace driver {
namespace {

// Every file a folder holds, by its path inside it.
std::map<std::string, std::optional<std::string>> FilesIn(const std::string& folder) {
    std::map<std::string, std::optional<std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] =
                engine::ReadTextFile(entry.path().string());
    return files;
}

struct Player {
    engine::HeadlessPlatform platform;
    std::optional<GameSession> session;
    std::optional<ScriptRunner> runner;

    Player(const std::string& dataDir, engine::Logger& log) {
        GameSessionOptions options;
        options.log = &log;
        options.content = TATAMI_CONTENT_DIR;
        options.dataDir = dataDir;
        options.ads = engine::AdsMode::Fill;
        options.registerComponents = game::RegisterGameComponents;
        options.platform = &platform;
        session.emplace(std::move(options));
        runner.emplace(session->runtime());
        runner->SetOverlayAt([this](glm::vec2 screen) { return session->AdAt(screen); });
        runner->SetAdClosePoint([this] { return session->AdClosePoint(); });
        std::vector<std::string> items, flags;
        for (std::string_view name : game::Item::TypeNames()) items.emplace_back(name);
        for (std::string_view name : game::SaveManager::GimmickFlagNames()) flags.emplace_back(name);
        runner->SetSaveNames(std::move(items), std::move(flags));
    }
};

// What one playthrough leaves: the data folder's files and the log.
struct Outcome {
    std::map<std::string, std::optional<std::string>> files;
    std::vector<std::string> log;
};

Outcome PlayThrough(const std::string& script, const std::string& dataDir) {
    Outcome outcome;
    engine::Logger logger;
    engine::LogCapture log(logger);
    {
        Player player(dataDir, logger);
        EXPECT_TRUE(player.session->runtime().LoadSceneNow("TitleScene"));
        const ScriptResult result = player.runner->Run(script);
        EXPECT_TRUE(result.ok) << "line " << result.failedLine << ": " << result.command << ": " << result.message;
    }
    for (const engine::LogLine& line : log.Lines())
        outcome.log.push_back((line.level == engine::LogLevel::Error ? "[error] " : "") + line.text);
    outcome.files = FilesIn(dataDir);
    return outcome;
}

// The whole game played twice in one process, one session after the other in the same
// folder: nothing of the first run reaches the second (each session's settings, save, ads,
// sounds and scenes are its own), so both leave the same bytes and say the same lines.
TEST(TwoSessions, TheWholeGamePlayedTwiceInOneProcessLeavesTheSameFilesAndLog) {
    const std::optional<std::string> script =
        engine::ReadTextFile(std::string(TATAMI_CONTENT_DIR) + "/../tests/app/data/content/playthrough.script");
    ASSERT_TRUE(script);
    engine::TempFolder folder;
    const std::string dataDir = folder.Path("data");
    const Outcome first = PlayThrough(*script, dataDir);
    std::filesystem::remove_all(dataDir);
    const Outcome second = PlayThrough(*script, dataDir);

    ASSERT_TRUE(first.files.contains("SaveData.json"));
    ASSERT_TRUE(first.files.contains("settings.json"));
    EXPECT_EQ(first.files, second.files);
    ASSERT_FALSE(first.log.empty());
    EXPECT_EQ(first.log, second.log);
}

}  // namespace
}  // namespace driver

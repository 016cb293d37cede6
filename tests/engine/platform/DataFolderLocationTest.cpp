/*
 * Checks where the game's data folder ends up and that it gets created. DesktopDataFolder is
 * tested as a rule over given values, so no environment is touched; ResolveDataFolder is tested
 * against real folders, under a temporary one on desktop.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolderLocation.h"
#include "tests/support/TempFolder.h"

namespace engine {

TEST(DataFolder, DesktopFolderFollowsTheXdgRules) {
    Logger logger;
    using Text = std::optional<std::string_view>;
    struct Case {
        Text xdgDataHome;
        Text home;
        const char* folder;
    };
    // A trailing slash is not doubled, and an empty or relative XDG_DATA_HOME counts as unset,
    // falling back to .local/share under the home folder.
    const Case cases[] = {
        {"/data/home", "/home/tomo", "/data/home/TatamiEscape"},
        {"/data/home/", "/home/tomo", "/data/home/TatamiEscape"},
        {std::nullopt, "/home/tomo", "/home/tomo/.local/share/TatamiEscape"},
        {"", "/home/tomo", "/home/tomo/.local/share/TatamiEscape"},
        {"relative/data", "/home/tomo", "/home/tomo/.local/share/TatamiEscape"},
    };
    LogCapture log(logger);
    for (const Case& c : cases)
        EXPECT_EQ(DesktopDataFolder(logger, c.xdgDataHome, c.home, "TatamiEscape"), c.folder)
            << c.xdgDataHome.value_or("(unset)");
    EXPECT_TRUE(log.ErrorTexts().empty());

    // With neither value the bare name is returned, a relative path, and one error is logged; the
    // cases before must log none.
    EXPECT_EQ(DesktopDataFolder(logger, std::nullopt, std::nullopt, "TatamiEscape"), "TatamiEscape");
    EXPECT_EQ(log.ErrorTexts().size(), 1u);
}

TEST(DataFolder, ResolveCreatesTheFolder) {
    Logger logger;
    TempFolder temp;
    const std::string overridden = temp.Path("given/by/option");
    EXPECT_EQ(ResolveDataFolder(logger, overridden, "TatamiEscape"), overridden);
    EXPECT_TRUE(std::filesystem::is_directory(overridden));

#if defined(__EMSCRIPTEN__)
    EXPECT_EQ(ResolveDataFolder(logger, std::nullopt, "TatamiEscape"), "/persistent");
    EXPECT_TRUE(std::filesystem::is_directory("/persistent"));
#else
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied into a string because setenv may invalidate the pointer from getenv.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_DATA_HOME", temp.Root().c_str(), 1);
    const std::string resolved = ResolveDataFolder(logger, std::nullopt, "TatamiEscape");
    // Restored before the expectations, so later tests in this process see the environment as it
    // was.
    if (previous)
        setenv("XDG_DATA_HOME", previous->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(resolved, temp.Path("TatamiEscape"));
    EXPECT_TRUE(std::filesystem::is_directory(resolved));
#endif
}

}  // namespace engine

/*
 * Checks how the data folder is chosen and made. DesktopDataFolder gets both variables as
 * arguments, so a table can cover it without touching the environment. ResolveDataFolder is run
 * for real: first with a given folder, then with none, where the platform decides.
 */
#include "engine/core/DataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace engine {

TEST(DataFolder, DesktopFolderFollowsTheXdgRules) {
    using Text = std::optional<std::string_view>;
    struct Case {
        Text xdgDataHome;
        Text home;
        const char* folder;
    };
    // A relative XDG path is passed over for the home folder, and a trailing slash does not double
    // the separator.
    const Case cases[] = {
        {"/data/home", "/home/tomo", "/data/home/TatamiEscape"},
        {"/data/home/", "/home/tomo", "/data/home/TatamiEscape"},
        {std::nullopt, "/home/tomo", "/home/tomo/.local/share/TatamiEscape"},
        {"", "/home/tomo", "/home/tomo/.local/share/TatamiEscape"},
        {"relative/data", "/home/tomo", "/home/tomo/.local/share/TatamiEscape"},
    };
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(DesktopDataFolder(c.xdgDataHome, c.home), c.folder) << c.xdgDataHome.value_or("(unset)");
    EXPECT_TRUE(log.ErrorTexts().empty());

    // With neither variable there is only a relative name left, and that is worth one error; the
    // rows above logged none.
    EXPECT_EQ(DesktopDataFolder(std::nullopt, std::nullopt), "TatamiEscape");
    EXPECT_EQ(log.ErrorTexts().size(), 1u);
}

TEST(DataFolder, ResolveCreatesTheFolder) {
    TempFolder temp;
    const std::string overridden = temp.Path("given/by/option");
    EXPECT_EQ(ResolveDataFolder(overridden), overridden);
    EXPECT_TRUE(std::filesystem::is_directory(overridden));

#if defined(__EMSCRIPTEN__)
    EXPECT_EQ(ResolveDataFolder(std::nullopt), "/persistent");
    EXPECT_TRUE(std::filesystem::is_directory("/persistent"));
#else
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the pointer from getenv; nullopt keeps unset apart
    // from empty.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_DATA_HOME", temp.Root().c_str(), 1);
    const std::string resolved = ResolveDataFolder(std::nullopt);
    // Put back before the checks, so later tests see the old environment.
    if (previous)
        setenv("XDG_DATA_HOME", previous->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(resolved, temp.Path("TatamiEscape"));
    EXPECT_TRUE(std::filesystem::is_directory(resolved));
#endif
}

}  // namespace engine

#include "engine/platform/desktop/DesktopPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A stand-in for xdg-open that writes the arguments it was given, NUL-separated and led by
// their count, to <folder>/argv. It quotes "$@" itself, so it passes on what it received
// untouched; anything the address would do to a shell happens only if the game used one.
class Recorder {
public:
    explicit Recorder(const TempFolder& folder, int exitStatus = 0)
        : program_(folder.Path("recorder")), output_(folder.Path("argv")) {
        std::ofstream script(program_);
        script << "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" > '" << output_ << ".part'\nmv '" << output_ << ".part' '"
               << output_ << "'\nexit " << exitStatus << "\n";
        script.close();
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }

    const std::string& program() const { return program_; }
    bool Ran() const { return std::filesystem::exists(output_); }
    // The count, then each argument after the program's name.
    std::vector<std::string> Arguments() const {
        std::ifstream in(output_, std::ios::binary);
        std::vector<std::string> fields;
        std::string field;
        while (std::getline(in, field, '\0')) fields.push_back(field);
        return fields;
    }

private:
    std::string program_;
    std::string output_;
};

// Waits (boundedly: a stuck child must not hang the suite) for every opener to end.
void WaitForChildren(DesktopPlatform& platform) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (platform.ReapChildren() > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(platform.RunningChildren(), 0u) << "the opener did not end within 10 s";
}

TEST(DesktopPlatform, AddressReachesTheOpenerAsOneUntouchedArgument) {
    Logger logger;
    TempFolder folder;
    Recorder recorder(folder);
    DesktopPlatform platform(logger, recorder.program());
    // Each of these would run a command, split the address or expand something if a shell
    // ever saw it.
    const std::string url = "https://example.com/a page?q=\"x\" 'y'&z=1; touch " + folder.Path("semicolon") +
                            " $(touch " + folder.Path("subshell") + ") `touch " + folder.Path("backtick") +
                            "` $HOME | cat > " + folder.Path("pipe") + " \\n*";

    platform.OpenURL(url);
    WaitForChildren(platform);

    EXPECT_THAT(recorder.Arguments(), ElementsAre("1", url));
    EXPECT_THAT(folder.Entries(), ElementsAre("argv", "recorder"));
}

TEST(DesktopPlatform, OpenUrlDoesNotWaitForTheOpener) {
    Logger logger;
    TempFolder folder;
    const std::string program = folder.Path("waits");
    {
        // Runs until the test lets it go: OpenURL must have returned long before.
        std::ofstream script(program);
        script << "#!/bin/sh\nwhile [ ! -e '" << folder.Path("go") << "' ]; do sleep 0.01; done\n";
    }
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    DesktopPlatform platform(logger, program);

    platform.OpenURL("https://example.com/");
    EXPECT_EQ(platform.ReapChildren(), 1u);

    std::ofstream(folder.Path("go")).close();
    WaitForChildren(platform);
}

TEST(DesktopPlatform, OnlyWebAddressesAreOpened) {
    Logger logger;
    TempFolder folder;
    Recorder recorder(folder);
    DesktopPlatform platform(logger, recorder.program());
    for (const char* url :
         {"file:///etc/passwd", "javascript:alert(1)", "mailto:someone@example.com", "--help", "", "https://",
          "http:/example.com", " https://example.com", "https://example.com/\nrm -rf ~", "ftp://example.com"}) {
        SCOPED_TRACE(url);
        LogCapture log(logger);
        platform.OpenURL(url);
        EXPECT_EQ(platform.RunningChildren(), 0u);
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_THAT(log.ErrorTexts()[0], HasSubstr("not an http or https address"));
    }
    EXPECT_FALSE(recorder.Ran());
}

// The game's own pages: a plain name of a file in the bundle folder opens as that copy's
// file:// address; nothing outside the folder, and nothing missing.
TEST(DesktopPlatform, APageOfTheGameOpensAsItsBundledFile) {
    Logger logger;
    TempFolder folder;
    Recorder recorder(folder);
    const std::string bundle = folder.Path("game content");
    std::filesystem::create_directories(bundle + "/pages");
    std::ofstream(bundle + "/privacy.html") << "<title>Privacy</title>";
    std::ofstream(bundle + "/pages/about.html") << "<title>About</title>";
    std::ofstream(folder.Path("outside.html")) << "<title>Outside</title>";
    DesktopPlatform platform(logger, recorder.program());
    platform.SetBundleFolder(bundle);

    platform.OpenURL("privacy.html");
    WaitForChildren(platform);
    const std::string expected = "file://" + std::filesystem::absolute(bundle).generic_string() + "/privacy.html";
    std::string encoded = expected;
    encoded.replace(encoded.find("game content"), 12, "game%20content");
    EXPECT_THAT(recorder.Arguments(), ElementsAre("1", encoded));
    EXPECT_TRUE(BundledFileAddress(bundle, "pages/about.html").ends_with("/game%20content/pages/about.html"));

    for (const char* name :
         {"missing.html", "../outside.html", "pages/../privacy.html", "./privacy.html", "/etc/passwd", "-privacy.html",
          "pages", "privacy.html?x=1", "pages//about.html", "privacy.html\n"}) {
        SCOPED_TRACE(name);
        LogCapture log(logger);
        platform.OpenURL(name);
        EXPECT_EQ(platform.RunningChildren(), 0u);
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_THAT(log.ErrorTexts()[0], HasSubstr("nor a file of the game"));
    }
    // Without a bundle folder, no name is a page of the game.
    EXPECT_EQ(BundledFileAddress("", "privacy.html"), "");
}

TEST(DesktopPlatform, WebAddressesInAnyCase) {
    for (const char* url : {"http://example.com", "https://example.com/x", "HTTPS://EXAMPLE.COM", "Http://a"})
        EXPECT_TRUE(IsWebAddress(url)) << url;
}

TEST(DesktopPlatform, AnOpenerThatCannotStartOrFailsIsReported) {
    Logger logger;
    TempFolder folder;
    {
        LogCapture log(logger);
        DesktopPlatform platform(logger, folder.Path("no-such-opener"));
        platform.OpenURL("https://example.com/");
        EXPECT_EQ(platform.RunningChildren(), 0u);
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_THAT(log.ErrorTexts()[0], HasSubstr("cannot start"));
    }
    {
        Recorder failing(folder, 3);
        LogCapture log(logger);
        DesktopPlatform platform(logger, failing.program());
        platform.OpenURL("https://example.com/");
        WaitForChildren(platform);
        EXPECT_TRUE(failing.Ran());
        ASSERT_EQ(log.ErrorTexts().size(), 1u);
        EXPECT_THAT(log.ErrorTexts()[0], HasSubstr("exit status 3"));
    }
}

}  // namespace
}  // namespace engine

/*
 * Opens real windows and checks how they draw and what they remember. Each test first looks for a
 * display, skips when there is none, and then opens its window. One runs a still scene until a
 * delayed call quits, and judges by the frame count and the time taken whether the window rested
 * in between. The other opens and closes windows in turn over one size file. The display has to
 * outlive the windows, so it is declared before them.
 */
#include "engine/platform/desktop/GameWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/LifeToken.h"
#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Runtime.h"

// POSIX leaves it to programs to declare this; the server started below gets the test's
// environment through it.
extern char** environ;

namespace engine {
namespace {

// A display for the window: the one the tests run on, else a private Xvfb started for the
// test (it picks a free display number itself and says which on a pipe), else none.
class TestDisplay {
public:
    TestDisplay() {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            available_ = true;
            return;
        }
        // Returning early leaves available_ false, which the tests turn into a skip instead of a
        // failure.
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int fds[2];
        // O_CLOEXEC keeps the pipe's own descriptors out of the started server. The copy made on
        // descriptor 3 does not carry the flag, so that one stays open for -displayfd.
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                        const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1280x1024x24"),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),
                        // Not reset when the last window closes: a test may open the next one at once.
                        const_cast<char*>("-noreset"), nullptr};
        const int failed = posix_spawn(&server_, "/usr/bin/Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        // With our write end closed, the read below sees the end of the pipe if the server dies;
        // otherwise it would wait out the timeout.
        close(fds[1]);
        if (failed != 0) {
            server_ = 0;
            close(fds[0]);
            return;
        }
        // Reads up to the newline, waiting at most 10 s for each byte: the digits 99 make DISPLAY
        // ":99". A timeout or a closed pipe ends the loop too.
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        // server_ stays set here, so the destructor still ends a server that reported no number.
        if (number.empty()) return;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        available_ = true;
    }
    ~TestDisplay() {
        if (server_ == 0) return;
        // Otherwise the next TestDisplay would take the leftover DISPLAY for a running screen and
        // start none of its own.
        unsetenv("DISPLAY");
        kill(server_, SIGTERM);
        int status = 0;
        waitpid(server_, &status, 0);
    }
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    bool Available() const { return available_; }

private:
    // 0 means no server of our own: a display found in the environment is not ours to stop, and
    // kill with 0 would signal our whole process group.
    pid_t server_ = 0;
    bool available_ = false;
};

// A still scene: a camera looking at nothing, no routine, no tween. The game's quit
// button is a delayed call 1.5 s in.
TEST(GameWindow, AStillSceneDrawsOnlyAfterChangesAndQuitClosesTheWindow) {
    Logger logger;
    TestDisplay display;
    if (!display.Available()) GTEST_SKIP() << "no display and no Xvfb to start one";
    // Caps the threads of Mesa's software renderer; the final 0 leaves a value that is already set
    // alone.
    setenv("LP_NUM_THREADS", "2", 0);

    LogCapture log(logger);
    WindowOpenError error;
    GameWindowOptions options;
    std::unique_ptr<GameWindow> window;
    std::vector<long> drawnAtAfterFirstFrame;
    // Refers to window, which is filled in only when Open returns, so the callback must not run
    // before then.
    options.afterFirstFrame = [&] { drawnAtAfterFirstFrame.push_back(window->FramesDrawn()); };
    window = GameWindow::Open(options, logger, error);
    if (!window && error.kind == WindowOpenError::Kind::NoDisplay) GTEST_SKIP() << error.message;
    ASSERT_TRUE(window) << error.message;
    const glm::ivec2 framebuffer = window->FramebufferSize();
    EXPECT_GT(framebuffer.y, framebuffer.x) << "portrait";

    Runtime runtime;
    runtime.RegisterScene("Still", [](Scene& scene) {
        GameObject& camera = scene.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
    });
    ASSERT_TRUE(runtime.LoadSceneNow("Still"));
    DesktopPlatform platform(logger, "true");
    LifeToken owner;
    runtime.routines().Invoke([&platform] { platform.Quit(); }, 1.5, &owner, owner.Watch());

    const auto before = std::chrono::steady_clock::now();
    window->Run(runtime, platform);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();

    EXPECT_GE(runtime.clock().Time(), 1.5);
    EXPECT_LT(took, 5.0) << "the runtime's clock kept real time while the window slept";
    EXPECT_EQ(glm::vec2(runtime.screenSize()), glm::vec2(framebuffer));
    EXPECT_TRUE(log.Contains("first frame presented"));
    EXPECT_EQ(drawnAtAfterFirstFrame, std::vector<long>{1}) << "once, right after the first frame";
    // Drawing all the time at 60 fps would be about 90 frames in 1.5 s; the first frame and
    // the grace period after it are about 30.
    EXPECT_GE(window->FramesDrawn(), 1);
    // 60 lies between the 30 or so expected and the 90 of constant drawing, which leaves slack
    // both ways.
    EXPECT_LT(window->FramesDrawn(), 60);
}

// The window keeps its size (and whether it was full-screen) in a small file between
// starts; a damaged file is reported and the window opens at its usual size.
TEST(GameWindow, KeepsItsSizeAndFullScreenBetweenStarts) {
    Logger logger;
    TestDisplay display;
    if (!display.Available()) GTEST_SKIP() << "no display and no Xvfb to start one";
    setenv("LP_NUM_THREADS", "2", 0);
    const char* tmp = std::getenv("TATAMI_TEST_TMP");
    const std::string folder = std::string(tmp ? tmp : "/tmp") + "/window-size";
    std::filesystem::create_directories(folder);
    GameWindowOptions options;
    options.sizeFile = folder + "/window-size.txt";
    auto kept = [&] {
        std::ifstream in(options.sizeFile);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    WindowOpenError error;
    // The fields are width, height and 1 for full-screen. The temporary stream closes at the end
    // of the statement, so the file is complete before Open reads it.
    std::ofstream(options.sizeFile) << "400 700 0\n";
    {
        std::unique_ptr<GameWindow> window = GameWindow::Open(options, logger, error);
        if (!window && error.kind == WindowOpenError::Kind::NoDisplay) GTEST_SKIP() << error.message;
        ASSERT_TRUE(window) << error.message;
        EXPECT_EQ(window->FramebufferSize(), glm::ivec2(400, 700));
        window->ToggleFullScreen();
        EXPECT_TRUE(window->FullScreen());
        EXPECT_GT(window->FramebufferSize().x, window->FramebufferSize().y) << "the Xvfb screen, 1280 x 1024";
    }
    // The window has been destroyed by now. The size kept is the one from before full-screen, not
    // the screen's 1280 x 1024.
    EXPECT_EQ(kept(), "400 700 1\n") << "the window's own size, and full-screen";
    {
        std::unique_ptr<GameWindow> window = GameWindow::Open(options, logger, error);
        ASSERT_TRUE(window) << error.message;
        EXPECT_TRUE(window->FullScreen());
        window->ToggleFullScreen();
        EXPECT_FALSE(window->FullScreen());
        EXPECT_EQ(window->FramebufferSize(), glm::ivec2(400, 700));
    }
    EXPECT_EQ(kept(), "400 700 0\n");

    std::ofstream(options.sizeFile) << "wide and tall\n";
    LogCapture log(logger);
    {
        std::unique_ptr<GameWindow> window = GameWindow::Open(options, logger, error);
        ASSERT_TRUE(window) << error.message;
        EXPECT_GT(window->FramebufferSize().y, window->FramebufferSize().x) << "the usual portrait window";
        EXPECT_TRUE(log.Contains("is not readable"));
    }
}

}  // namespace
}  // namespace engine

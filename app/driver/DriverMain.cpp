/*
 * Turns the command line into one run of the game and returns the process's exit status.
 * ParseOptions fills an Options, and DriverMain then opens the log, builds a GameSession over a
 * headless platform and loads the first scene. From there exactly one of three paths is taken: a
 * script through ScriptRunner, the window through the runWindow hook, or a short headless run.
 * What the build supplies (components, window, renderer, sound) comes in through DriverHooks, and
 * the hooks for the window, the view pictures and the screenshots are tested before use. The order
 * of declarations matters, since the session and several lambdas hold addresses of locals.
 */
#include "app/driver/DriverMain.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/driver/DriverScript.h"
#include "app/driver/GameSession.h"
#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"

#ifndef TATAMI_CONTENT_DIR
// Used only when the build defines no folder of its own. Being relative, it is looked up from the
// directory the process was started in.
#define TATAMI_CONTENT_DIR "content"
#endif

namespace driver {
namespace {

// Printed as it stands by --help. The defaults and limits in it are typed by hand, so a change in
// Options, ParseOptions or the script commands has to be repeated here.
constexpr const char* kUsage = R"(Tatami Escape: a point-and-click escape room in a Japanese tatami room.

Usage: tatami [options]

Options:
  --headless          run without a window on a fixed 60 fps clock (for tests and tools)
  --script FILE       drive the game with a script (implies --headless); exit 0 when every
                      line held, otherwise non-zero with the failing line and what was seen
  --data-dir DIR      the private data folder (save file, settings); default: the XDG data
                      home, ~/.local/share/TatamiEscape
  --log FILE          write every log and error-log line to FILE
  --scene NAME        start in scene NAME instead of TitleScene
  --content DIR       the content folder (scenes, art, sounds)
  --ads MODE          the local ad network: off, fill, fail or slow (default fill)
  --screen WxH        headless: the screen's size in pixels (default 1080x1920); a taller
                      shape (up to 9:21) fills it with more of the view, a wider one
                      centres the game
  --safe-area T,R,B,L headless: the safe area's insets from the screen's edges, in pixels
  --help              this text

Script commands (one a line, '#' starts a comment):
  tap X Y             tap at reference coordinates (origin top-left of the game): 1080 x
                      1920 on a 9:16 screen; 1080 wide and taller on a taller one
  tap NAME            tap the shown object NAME (the newest if several) at its on-screen
                      centre; fails if that point would reach another target or none, or if
                      another mesh is drawn in front of it there
  tap ROOT/.../NAME   the same for the shown object at that path (parts sharing a name)
  tap-image SPRITE    the same for the shown image drawing SPRITE: an item slot by its icon
  drag X1 Y1 X2 Y2 [SECONDS]   a finger pressed at X1 Y1 (or on NAME: drag NAME X2 Y2)
                      slides to X2 Y2, a step a frame over SECONDS (0.25 by default), and
                      lets go: past a small wobble a drag, never a tap; it scrolls a long
                      page it starts on
  press X Y | press NAME       a finger held down there (no tap until it lets go)
  move X Y [SECONDS]  the held finger slides to X Y, as in drag
  release             the held finger lets go: a tap if it hardly moved, else the drag's end
  wait SECONDS        advance the clock
  frames N            advance N frames
  expect-log TEXT     a log line written since the last expect-log contains TEXT
  expect-no-log TEXT  no log line written since the last expect-log contains TEXT
  expect-scene NAME   the scene loaded now is NAME
  expect-shown NAME   an object NAME is shown
  expect-hidden NAME  an object NAME exists and none of that name is shown
  screenshot FILE     save the frame as a PNG (needs a build with the renderer)
  tap-until NAME LABEL VALUE   tap NAME until the text or picture LABEL shows VALUE
                      ("shown"/"hidden": until LABEL is shown or hidden); at most 16 taps
  explore TAPS SEED   TAPS random taps of what a player could tap now (now and then a random
                      point), with random short waits, the same for the same SEED; after each
                      it checks: at most one shared back button, a way back in a close-up, the
                      save parses and keeps its flags (but after a new game), no item twice in
                      the bar, the object count bounded. On a failure it prints the seed, the
                      tap's number and the taps so far as a script. It never taps the clear
                      scene's Quit.
  check               what explore checks after each tap, of the state as it stands
  solve               play the rest of the game, from wherever it stands, to the clear scene
                      by the content's solution.script; fails with the step and what blocked it
)";

// The initial values are the defaults for options that are not given. An optional member tells
// "not given" apart from an empty value, which matters for the script: its presence alone decides
// which path DriverMain takes.
struct Options {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::string> dataDir;
    std::optional<std::string> logFile;
    std::string scene = "TitleScene";
    std::string content = TATAMI_CONTENT_DIR;
    engine::AdsMode ads = engine::AdsMode::Fill;
    glm::vec2 screen{1080.0f, 1920.0f};
    engine::EdgeInsets safeArea;
    bool help = false;
};

// Reads the arguments from left to right, so a repeated option keeps its last value. On nullopt
// the reason has already been printed to stderr and the caller only has to exit. --help does not
// end the parsing: a bad option after it still fails the run.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument by advancing the loop's own index, so the loop does not see it
        // again as an option. It is taken whatever it looks like: in "--log --headless" the log
        // file is named "--headless". arg is a copy and still names the option in the message.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::cerr << "tatami: " << arg << " needs a value (see --help)\n";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--script" || arg == "--data-dir" || arg == "--log" || arg == "--scene" ||
                   arg == "--content" || arg == "--ads" || arg == "--screen" || arg == "--safe-area") {
            auto v = value();
            if (!v) return std::nullopt;
            // The comma joins both assignments under the one if; a script without --headless would
            // otherwise ask for a window.
            if (arg == "--script") options.script = *v, options.headless = true;
            if (arg == "--data-dir") options.dataDir = *v;
            if (arg == "--log") options.logFile = *v;
            if (arg == "--scene") options.scene = *v;
            if (arg == "--content") options.content = *v;
            if (arg == "--screen") {
                int w = 0, h = 0;
                char x = 0, rest = 0;
                // The fourth conversion is there to catch trailing text. "1080x1920" fills three
                // values and passes, "1080x1920px" fills four and "1080x" only two, so both are
                // refused.
                if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 16 ||
                    h < 16 || w > 8192 || h > 8192) {
                    std::cerr << "tatami: --screen takes WIDTHxHEIGHT in pixels (16 to 8192), not \"" << *v << "\"\n";
                    return std::nullopt;
                }
                options.screen = {static_cast<float>(w), static_cast<float>(h)};
            }
            if (arg == "--safe-area") {
                float t = 0, r = 0, b = 0, l = 0;
                char rest = 0;
                // The same trick with a fifth conversion: "40,0,20,0" fills exactly four values,
                // top first and then clockwise, while a missing number or a trailing unit changes
                // the count.
                if (std::sscanf(v->c_str(), "%f,%f,%f,%f%c", &t, &r, &b, &l, &rest) != 4 || t < 0 || r < 0 || b < 0 ||
                    l < 0) {
                    std::cerr << "tatami: --safe-area takes TOP,RIGHT,BOTTOM,LEFT in pixels, not \"" << *v << "\"\n";
                    return std::nullopt;
                }
                options.safeArea = {t, r, b, l};
            }
            if (arg == "--ads") {
                auto mode = engine::ParseAdsMode(*v);
                if (!mode) {
                    std::cerr << "tatami: --ads takes off, fill, fail or slow, not \"" << *v << "\"\n";
                    return std::nullopt;
                }
                options.ads = *mode;
            }
        } else {
            std::cerr << "tatami: unknown option " << arg << " (see --help)\n";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace

// Returns 0 when the run went well, 1 when the scene did not load or a script line failed, and 2
// when the run could not be set up: bad options, no window in this build, a log file that cannot
// be written or a script that cannot be read. A run with a window returns what runWindow returns.
int DriverMain(int argc, char** argv, const DriverHooks& hooks) {
    std::optional<Options> parsed = ParseOptions(argc, argv);
    if (!parsed) return 2;
    const Options& options = *parsed;
    if (options.help) {
        std::cout << kUsage;
        return 0;
    }
    // Tested before the log file is opened, so a run refused here does not empty the log of an
    // earlier one.
    if (!options.headless && !hooks.runWindow) {
        std::cerr << "tatami: this build has no game window; run it with --headless (and --script FILE)\n";
        return 2;
    }

    std::unique_ptr<std::ofstream> logFile;
    if (options.logFile) {
        // Truncated at the start, so the file holds the lines of this run alone.
        logFile = std::make_unique<std::ofstream>(*options.logFile, std::ios::trunc);
        if (!*logFile) {
            std::cerr << "tatami: cannot write the log file " << *options.logFile << "\n";
            return 2;
        }
    }
    // With a log file every line goes there and none to stderr; without one, only errors are
    // printed. The sink looks at logFile on each line through a reference to the local above.
    engine::Log::AddSink([&logFile](const engine::LogLine& line) {
        const char* level = line.level == engine::LogLevel::Error ? "error" : "log";
        if (logFile) {
            *logFile << '[' << level << "] " << line.text << '\n';
            // Flushed line by line, so the file is complete up to the last message even if the
            // process ends abruptly.
            logFile->flush();
        } else if (line.level == engine::LogLevel::Error) {
            std::cerr << "[error] " << line.text << '\n';
        }
    });

    // The session is given this object's address, so it is declared outside the session's block
    // and outlives it.
    engine::HeadlessPlatform platform;
    // A script's expect-log reads every line from start-up; other runs keep none.
    std::optional<engine::LogCapture> scriptLog;
    if (options.script) scriptLog.emplace();

    int status = 0;
    {
        // The session lives in a block of its own: it is torn down before the status is returned,
        // while the platform, the log capture and the log file above still exist.
        GameSessionOptions setup;
        setup.content = options.content;
        setup.dataDir = options.dataDir;
        setup.ads = options.ads;
        setup.registerComponents = hooks.registerComponents;
        setup.platform = &platform;
        // Headless runs hear nothing, so they get silent clips of the right lengths at no
        // cost. A window shows the title first, with silent stand-ins, then makes the sounds
        // from their recipes (kept in the data folder for the next start) and opens the sound
        // device; LatestClipOutput plays the real clips from then on.
        setup.clips = options.headless ? GameSessionOptions::Clips::Silent : GameSessionOptions::Clips::Later;
        // setup is moved from here and must not be read afterwards; later code uses options
        // instead.
        GameSession session(std::move(setup));
        // Handed to the window as its afterFirstFrame callback, and called on no other path. It
        // refers to the session by reference, so it is good only inside this block.
        auto makeSounds = [&session, &hooks] {
            session.MakeSounds(session.runtime().services().DataFile("sounds"), hooks.createAudio);
        };
        engine::Runtime& runtime = session.runtime();
        // Installed before the window opens, so that the window can put its own version over this
        // one.
        if (hooks.captureViews) hooks.captureViews(runtime);
        // A window tells the runtime its own size as it opens.
        runtime.SetScreenSize(options.screen);
        // Size and insets are both in place before the first scene loads, so its objects start
        // with the final screen shape.
        runtime.SetSafeArea(options.safeArea);
        const DriverHooks::AdsOverlaySource adsOverlay = session.AdsOverlaySource();
        if (!runtime.LoadSceneNow(options.scene)) {
            std::cerr << "tatami: cannot start: the scene " << options.scene << " did not load\n";
            status = 1;
        } else if (options.script) {
            // The script is read only after the scene has loaded, so a scene that fails to load is
            // reported first, with status 1 rather than 2.
            std::optional<std::string> script = engine::ReadTextFile(*options.script);
            if (!script) {
                std::cerr << "tatami: cannot read the script " << *options.script << "\n";
                status = 2;
            } else {
                // scriptLog was filled under the same condition that leads here, options.script,
                // so the dereference is valid.
                ScriptRunner runner(runtime, &*scriptLog);
                runner.SetOverlayAt([&session](glm::vec2 screen) { return session.AdAt(screen); });
                runner.SetSaveNames(hooks.itemNames, hooks.flagNames);
                runner.SetAdClosePoint([&session] { return session.AdClosePoint(); });
                // Content without this file still runs scripts; only the solve command then fails,
                // with its own message.
                if (std::optional<std::string> solution = engine::ReadTextFile(options.content + "/solution.script"))
                    runner.SetSolution(std::move(*solution));
                // Left unset when the build has no renderer, and the screenshot command then
                // reports that. The lambda borrows locals of this block, which outlive the runner.
                if (hooks.screenshot)
                    runner.SetScreenshot([&](const std::string& file, std::string& error) {
                        return hooks.screenshot(runtime, adsOverlay, file, error);
                    });
                const ScriptResult result = runner.Run(*script);
                if (!result.ok) {
                    // Prints FILE:LINE: and the line as written, then the reason indented below
                    // it.
                    std::cerr << *options.script << ":" << result.failedLine << ": " << result.command << "\n  "
                              << result.message << "\n";
                    status = 1;
                }
            }
        } else if (!options.headless) {
            // The scene is already loaded when the window opens. The call returns when the window
            // has closed, and its status becomes the process's.
            status = hooks.runWindow(runtime, adsOverlay, makeSounds);
        } else {
            // Headless without a script: run a few seconds so start-up work (ads, fades) happens.
            for (int i = 0; i < 180 && !platform.QuitRequested(); ++i) runtime.Step();
            // 180 steps at 60 frames a second make the 3 seconds named here.
            std::cout << "tatami: ran " << options.scene << " headless for 3 s; see --help for scripts\n";
        }
    }
    return status;
}

}  // namespace driver

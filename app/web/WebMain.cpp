// The game's web page: the same set-up as the desktop window (GameSession), on the page's
// canvas, with saves in the browser's storage. The page (index.html) shows a loading line
// until the first frame is drawn; then Module.onGameReady runs, and in the next frame the
// sounds are made.
// Test builds (TATAMI_WEB_TEST_HOOK) also export the functions that TestHook.js wraps.

#include <emscripten/emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/GameComponents.h"
#include "app/driver/GameSession.h"
#include "engine/ads/AdsOverlayLayer.h"
#include "engine/audio/openal/OpenALBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/web/BrowserStorage.h"
#include "engine/platform/web/WebGameLoop.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Font.h"

#if defined(TATAMI_WEB_TEST_HOOK)
#include <glm/glm.hpp>

#include "app/driver/DriverScript.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Viewport.h"
#endif

namespace {

// Where the packed files are (see app/web/WebPackage.cmake).
constexpr const char* kContent = "/content";
constexpr const char* kFont = "/content/fonts/game.ttf";
constexpr const char* kFirstScene = "TitleScene";

// The page's side, in JavaScript (kept out of clang-format, which does not know it).
// clang-format off
EM_JS(void, tatami_console, (int error, const char* text), {
    (error ? console.error : console.log)(UTF8ToString(text));
});

EM_JS(void, tatami_page_ready, (), {
    if (Module.onGameReady) Module.onGameReady();
});

EM_JS(void, tatami_page_failed, (const char* reason), {
    if (Module.onGameFailed) Module.onGameFailed(UTF8ToString(reason));
});

// Browsers keep sound off until the player touches the page; Emscripten's OpenAL makes its
// AudioContext suspended and waits for a touchstart, which some browsers do not count as
// a gesture, so every finger lift asks again.
EM_JS(void, tatami_resume_audio, (), {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
        var context = AL.contexts[id] && AL.contexts[id].audioCtx;
        if (context && context.state === 'suspended') context.resume();
    }
});
// clang-format on

struct Page {
#if defined(TATAMI_WEB_TEST_HOOK)
    // Every line from the page's start, for the tests' expect-log (first: it hears the start).
    engine::LogCapture log;
#endif
    engine::WebPlatform platform;
    std::unique_ptr<driver::GameSession> session;
    std::unique_ptr<engine::WebGameLoop> loop;
#if defined(TATAMI_WEB_TEST_HOOK)
    std::unique_ptr<driver::ScriptRunner> runner;
    std::string answer;
#endif
};

// The page's objects live as long as the page: the browser's loop holds on to them.
Page* page = nullptr;

// The scenes load with silent stand-ins (AudioClipField) and the sound device is not
// opened yet, so the title shows at once; after its first frame the real sounds are made
// and the device opened, and LatestClipOutput plays them from then on. Nothing could be
// heard before the player's first touch anyway.
void MakeSounds() {
    page->session->MakeSounds("", [] { return engine::OpenALBackend::Open(); });
}

}  // namespace

int main() {
    engine::Log::AddSink([](const engine::LogLine& line) {
        tatami_console(line.level == engine::LogLevel::Error ? 1 : 0, line.text.c_str());
    });
    page = new Page();

    driver::GameSessionOptions options;
    options.content = kContent;
    options.dataDir = engine::kBrowserDataFolder;
    options.clips = driver::GameSessionOptions::Clips::Later;
    options.registerComponents = game::RegisterGameComponents;
    options.platform = &page->platform;
    // Files live in memory until the page copies them into the browser's storage.
    options.fileWritten = [](const std::string&) { engine::SyncBrowserStorage(); };
    page->session = std::make_unique<driver::GameSession>(std::move(options));
    // The page's own copy of the font, among its preloaded files.
    engine::FontPaths fontPaths;
    fontPaths.path = kFont;
    page->session->content().SetFontPaths(std::move(fontPaths));

    engine::WebGameLoopOptions loopOptions;
    loopOptions.overlay = engine::AdsOverlayLayer(page->session->AdsOverlaySource());
    loopOptions.onFirstFrame = [] { tatami_page_ready(); };
    loopOptions.afterFirstFrame = [] { MakeSounds(); };
    loopOptions.onQuit = [] { page->session->runtime().LoadScene(kFirstScene); };
    loopOptions.onGesture = [] { tatami_resume_audio(); };
    std::string error;
    page->loop = engine::WebGameLoop::Open(std::move(loopOptions), error);
    if (!page->loop) {
        engine::Log::ErrorF("Page: the game cannot start: {}", error);
        tatami_page_failed(error.c_str());
        return 1;
    }
    if (!page->session->runtime().LoadSceneNow(kFirstScene)) {
        tatami_page_failed("the title scene did not load");
        return 1;
    }
    page->loop->Start(page->session->runtime(), page->platform);
    return 0;
}

#if defined(TATAMI_WEB_TEST_HOOK)
// What the browser tests ask the page (TestHook.js wraps these as Module.tatamiTest).
extern "C" {

// Runs driver script lines in the page: "" when every line held, else the failing line
// and what was seen.
EMSCRIPTEN_KEEPALIVE const char* tatami_test_run(const char* script) {
    if (!page->runner) {
        page->runner = std::make_unique<driver::ScriptRunner>(page->session->runtime(), &page->log);
        page->runner->SetOverlayAt([](glm::vec2 screen) { return page->session->AdAt(screen); });
    }
    const driver::ScriptResult result = page->runner->Run(script);
    page->loop->RequestRedraw();
    page->answer = result.ok ? "" : fmt::format("line {}: {}: {}", result.failedLine, result.command, result.message);
    return page->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tatami_test_scene() {
    page->answer = page->session->runtime().activeSceneName();
    return page->answer.c_str();
}

// Where a tap on the shown object name lands, in canvas pixels "x y"; "" when it is not
// shown or cannot be tapped. "AdCloseButton": the full-screen ad's close button, while one is up.
EMSCRIPTEN_KEEPALIVE const char* tatami_test_locate(const char* name) {
    page->answer.clear();
    engine::Runtime& runtime = page->session->runtime();
    if (std::string_view(name) == "AdCloseButton") {
        if (const std::optional<glm::vec2> at = page->session->AdClosePoint()) {
            const glm::vec2 pixel = runtime.screen().ReferenceToScreen(*at);
            page->answer = fmt::format("{} {}", pixel.x, pixel.y);
        }
        return page->answer.c_str();
    }
    engine::Scene* scene = runtime.activeScene();
    engine::GameObject* target = scene ? scene->Find(name) : nullptr;
    std::string why;
    if (!target) return page->answer.c_str();
    if (const std::optional<glm::vec2> at = engine::TapPointOf(*scene, *target, why)) {
        const glm::vec2 pixel = runtime.screen().ReferenceToScreen(*at);
        page->answer = fmt::format("{} {}", pixel.x, pixel.y);
    }
    return page->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE long tatami_test_frames_drawn() { return page->loop ? page->loop->FramesDrawn() : 0; }

}  // extern "C"
#endif

// The shipped scenes through the renderer, off-screen at 540 x 960 on llvmpipe, as the
// window shows them at start-up:
//   FirstFrame  a new context and renderer, then the scene's first frame, waiting on
//               glFinish: shaders, meshes, and rasterising and uploading the drawings the
//               frame shows; what a player waits for after the window opens;
//   Frame       every frame after that (the game scene: the room view);
//   LoadDrawings  reading the content's drawing files.
//
//   build/release/bench/render/bench_scenes
//
// TATAMI_BENCH_PNG=frame.png saves the last frame it measured.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/driver/GameSession.h"
#include "bench/render/BenchGame.h"
#include "engine/ads/AdsOverlayLayer.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawingLibrary.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Runtime.h"

namespace {

constexpr glm::ivec2 kSize(540, 960);

// The game as the window runs it, on the benchmark's own data folder.
struct Game : bench::BenchGame {
    explicit Game(const char* scene) : BenchGame(scene, kSize, "tatami-bench-scenes") {}
    const engine::Scene* scene() { return session->runtime().activeScene(); }
};

void SaveIfAsked(engine::OffscreenContext& context) {
    engine::Logger log;
    if (const char* png = std::getenv("TATAMI_BENCH_PNG"))
        engine::SavePng(log, png, kSize.x, kSize.y, context.ReadPixels());
}

// A new context and renderer, set up as the window's for the game's scene; false (the
// benchmark skipped with the reason) when either cannot start.
struct View {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::Renderer> renderer;

    bool Open(Game& game, benchmark::State& state) {
        std::string error;
        context = engine::OffscreenContext::Create(kSize, error, 1);
        renderer = std::make_unique<engine::Renderer>(game.session->log());
        if (!context || !renderer->Initialise(error)) {
            state.SkipWithError(error.c_str());
            return false;
        }
        renderer->SetOverlay(engine::AdsOverlayLayer(game.session->AdsOverlaySource()));
        return true;
    }
    void Draw(Game& game) {
        renderer->DrawFrame(game.scene(), kSize);
        glFinish();
    }
    void Close() {
        renderer.reset();
        context.reset();
    }
};

void FirstFrame(benchmark::State& state, const char* sceneName) {
    Game game(sceneName);
    if (!game.session) {
        state.SkipWithError("the scene does not load");
        return;
    }
    for (auto _ : state) {
        View view;
        if (!view.Open(game, state)) return;
        view.Draw(game);
        state.PauseTiming();
        state.counters["textures"] = view.renderer->stats().cachedTextures;
        SaveIfAsked(*view.context);
        view.Close();
        state.ResumeTiming();
    }
}

void Frame(benchmark::State& state, const char* sceneName) {
    Game game(sceneName);
    if (!game.session) {
        state.SkipWithError("the scene does not load");
        return;
    }
    View view;
    if (!view.Open(game, state)) return;
    view.Draw(game);
    for (auto _ : state) view.Draw(game);
    state.counters["drawCalls"] = view.renderer->stats().drawCalls;
    state.counters["meshes"] = view.renderer->stats().meshesDrawn;
    SaveIfAsked(*view.context);
}

// Reading the content's drawing files, which every first frame does before it draws.
void LoadDrawings(benchmark::State& state) {
    engine::Logger log;
    for (auto _ : state) {
        engine::DrawingLibrary library(log);
        benchmark::DoNotOptimize(library.LoadFolder(TATAMI_CONTENT_DIR "/drawings"));
    }
}

BENCHMARK(LoadDrawings)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FirstFrame, TitleScene, "TitleScene")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(FirstFrame, GameScene, "GameScene")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, TitleScene, "TitleScene")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, GameScene, "GameScene")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

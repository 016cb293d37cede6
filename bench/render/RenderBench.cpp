// One frame of a busy room: 300 lit primitives of every shape (a third textured), the
// sun, six point lights, and a UI of panels, arrows, slots and English and Japanese text,
// drawn off-screen at 540 x 960 on llvmpipe. Each iteration waits for the drawing to
// finish (glFinish), so the figure is the whole frame, not just the commands.
//
//   MESA_GLES_VERSION_OVERRIDE=3.0 build/release/bench/render/bench_render
//
// TATAMI_BENCH_PNG=frame.png saves the frame it measured.
// LP_NUM_THREADS sets llvmpipe's threads (default: one per core).

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/ContentLibrary.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/PngFile.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"

namespace {

std::string BusyRoom() {
    static const char* kShapes[] = {"box", "sphere", "cylinder", "cone", "roundedBox", "torusSegment"};
    static const char* kTextures[] = {"", "wood", "", "washi", "", "tatami-mat"};
    std::string objects;
    for (int i = 0; i < 300; ++i) {
        // 15 across and 20 deep on the floor, spreading out with the distance so that every
        // one stays in view.
        const int column = i % 15, row = i / 15;
        const float z = 0.2f + static_cast<float>(row) * 0.42f, depth = z + 4.5f;
        const float x = (static_cast<float>(column) / 14.0f - 0.5f) * 0.5f * depth;
        const float y = 0.2f;
        objects += fmt::format(
            R"({{ "name": "Thing{}", "position": [{}, {}, {}], "rotation": [0, {}, 0], "components": [ {{ "type": "MeshRenderer",
                "shape": "{}", "size": [0.36, 0.4, 0.36], "radius": 0.06, "arc": 240, "texture": "{}",
                "color": [{}, {}, {}] }} ] }},)",
            i, x, y, z, (i * 37) % 360, kShapes[i % 6], kTextures[(i / 6) % 6], 0.4 + 0.1 * (i % 6),
            0.5 + 0.08 * (i % 5), 0.45 + 0.1 * (i % 4));
    }
    for (int i = 0; i < 6; ++i)
        objects += fmt::format(
            R"({{ "name": "Light{}", "position": [{}, 1.0, {}], "components": [ {{ "type": "PointLight",
                "color": [1, 0.8, 0.6], "intensity": 2, "range": 3 }} ] }},)",
            i, static_cast<float>(i % 3) * 2.0f - 2.0f, static_cast<float>(i / 3) * 4.5f + 1.5f);
    std::string ui;
    for (int i = 0; i < 4; ++i)
        ui += fmt::format(
            R"({{ "name": "Slot{}", "components": [ {{ "type": "RectTransform", "rect": [{}, -830, 210, 210] }},
                                  {{ "type": "Image", "sprite": "slot-frame" }} ] }},)",
            i, -390 + i * 260);
    return R"({ "objects": [
        { "name": "Camera", "tag": "MainCamera", "position": [0, 2.4, -4.5], "rotation": [20, 0, 0],
          "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
        { "name": "Environment", "components": [ { "type": "Environment", "ambientColor": [0.45, 0.43, 0.4] } ] },
        { "name": "Sun", "rotation": [50, -30, 0], "components": [ { "type": "DirectionalLight", "intensity": 0.7 } ] },
        { "name": "Floor", "position": [0, 0, 4], "components": [ { "type": "MeshRenderer", "shape": "plane",
          "size": [14, 1, 14], "texture": "tatami", "tiling": [7, 7] } ] },
        { "name": "Wall", "position": [0, 2.5, 10], "components": [ { "type": "MeshRenderer", "shape": "quad",
          "size": [14, 5, 1], "texture": "shoji", "tiling": [7, 2] } ] },
        )" +
           objects + R"(
        { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Header", "components": [ { "type": "RectTransform", "rect": [0, 790, 1000, 260] },
                                                { "type": "Image", "sprite": "panel" } ], "children": [
                { "name": "Title", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [-80, -50] }, { "type": "Text", "text": "Tatami Escape", "fontSize": 72,
                    "alignment": "UpperCenter", "color": [0.24, 0.16, 0.1] } ] },
                { "name": "Line", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [-100, -60] }, { "type": "Text", "text": "畳の部屋から脱出しよう。鍵はどこかに隠されています。",
                    "fontSize": 44, "alignment": "LowerLeft", "color": [0.3, 0.22, 0.16] } ] } ] },
            { "name": "Left", "components": [ { "type": "RectTransform", "rect": [-465, 60, 120, 200] },
                                              { "type": "Image", "sprite": "arrow-left" } ] },
            { "name": "Right", "components": [ { "type": "RectTransform", "rect": [465, 60, 120, 200] },
                                               { "type": "Image", "sprite": "arrow-right" } ] },
            { "name": "Back", "components": [ { "type": "RectTransform", "rect": [-400, -520, 160, 160] },
                                              { "type": "Image", "sprite": "arrow-back" } ] },
            { "name": "Bar", "components": [ { "type": "RectTransform", "rect": [0, -830, 1080, 260] },
                                             { "type": "Image", "color": [0.08, 0.06, 0.05, 0.7] } ] },
            )" +
           ui + R"(
            { "name": "Hint", "components": [ { "type": "RectTransform", "rect": [290, -520, 420, 130] },
                                              { "type": "Image", "sprite": "button-frame" } ], "children": [
                { "name": "Label", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                    "sizeDelta": [0, 0] }, { "type": "Text", "text": "Hint ヒント", "fontSize": 56 } ] } ] } ] } ] })";
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void FrameOfBusyRoom(benchmark::State& state) {
    const glm::ivec2 size(540, 960);
    const int samples = static_cast<int>(state.range(0));
    auto registry = std::make_shared<engine::Registry>();
    engine::RegisterEngineComponents(*registry);
    engine::Logger log;
    engine::ContentLibrary content(log, TATAMI_CONTENT_DIR);
    engine::Services services;
    services.log = &log;
    services.registry = std::move(registry);
    services.content = &content;
    engine::Runtime runtime(std::move(services));
    const engine::SceneReadResult read = engine::ReadSceneText(BusyRoom(), "busy-room.json");
    runtime.RegisterScene("BusyRoom", [&read](engine::Scene& scene) { engine::BuildScene(read.definition, scene); });
    if (!read.errors.empty() || !runtime.LoadSceneNow("BusyRoom")) {
        state.SkipWithError("the benchmark's scene does not load");
        return;
    }
    std::string error;
    auto context = engine::OffscreenContext::Create(size, error, samples);
    engine::Renderer renderer(log);
    if (!context || !renderer.Initialise(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The first frame rasterises drawings and glyphs; the game pays that once, at load.
    renderer.DrawFrame(runtime.activeScene(), size);
    glFinish();
    // The CPU time of every thread, llvmpipe's rasteriser threads too: on a machine shared
    // with other work it is steadier than the frame's time, and it shows what the pixels
    // cost, which the submitting thread's time does not.
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        renderer.DrawFrame(runtime.activeScene(), size);
        glFinish();
    }
    state.counters["allThreadsCpuMs"] = (ProcessCpuSeconds() - cpuBefore) * 1000.0 /
                                        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["meshes"] = renderer.stats().meshesDrawn;
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.SetLabel(context->Description());
    // To look at what was measured: TATAMI_BENCH_PNG=frame.png.
    if (const char* png = std::getenv("TATAMI_BENCH_PNG"))
        engine::SavePng(log, png, size.x, size.y, context->ReadPixels());
}
BENCHMARK(FrameOfBusyRoom)->Arg(1)->Arg(4)->ArgName("samples")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

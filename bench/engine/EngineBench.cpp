// The engine's hot paths: loading a scene file, one frame of a full scene, one tap.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/platform/EngineComponents.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"

namespace {

using namespace engine;

// Start launches the endless Spin routine only when animated is set, so a scene can hold many
// spinners while just the chosen ones cost routine work each frame.
class Spinner : public Component {
public:
    float angle = 0;
    bool animated = false;
    void Start() override {
        if (animated) StartCoroutine(Spin());
    }
    Routine Spin() {
        for (;;) {
            // The wait comes before the turn, so the angle first changes when the routine is
            // resumed, and without it the loop would never give control back.
            co_await WaitOneFrame();
            angle += 1.0f;
            transform().SetLocalEulerAngles({0, angle, 0});
        }
    }
};

// A runtime whose scenes may name the engine's components and the spinner.
Services BenchServices() {
    auto registry = std::make_shared<Registry>();
    RegisterEngineComponents(*registry);
    // These names must match the type and keys written in ThousandObjectScene, or the scene text
    // no longer fits the registry.
    registry->Register<Spinner>("Spinner").Field("angle", &Spinner::angle).Field("animated", &Spinner::animated);
    Services services;
    services.registry = std::move(registry);
    return services;
}

// 1,000 objects: 100 groups of 10, each object with a collider and a spinner; one in ten spins.
std::string ThousandObjectScene() {
    std::string objects;
    for (int g = 0; g < 100; ++g) {
        std::string children;
        // Nine children plus the group itself make ten objects. Only child 0 is animated, which
        // gives one routine per group and 100 in all.
        for (int i = 0; i < 9; ++i)
            children += fmt::format(R"({}{{"name": "Item{}", "position": [{}, 0, 0], "components": [
                {{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}},
                {{"type": "Spinner", "angle": {}, "animated": {}}}]}})",
                                    i ? "," : "", i, i, i * 10, i == 0 ? "true" : "false");
        // The group's own spinner leaves out "animated" and so keeps the default false. The comma
        // goes before every entry but the first, which keeps the JSON array valid.
        objects += fmt::format(R"({}{{"name": "Group{}", "position": [{}, 0, 20], "components": [
            {{"type": "BoxCollider"}}, {{"type": "Spinner", "angle": 0}}], "children": [{}]}})",
                               g ? "," : "", g, g, children);
    }
    return R"({"scene": "Bench", "objects": [)" + objects + "]}";
}

void BM_LoadThousandObjectScene(benchmark::State& state) {
    const std::string text = ThousandObjectScene();
    Runtime runtime(BenchServices());
    for (auto _ : state) {
        SceneReadResult read = ReadSceneText(text, "bench.json");
        // The scene lives for one iteration, so tearing it down is timed along with reading and
        // building.
        Scene scene(runtime, "Bench");
        auto errors = BuildScene(read.definition, scene);
        benchmark::DoNotOptimize(errors.size());
        // Only the 100 groups are roots; their 900 children do not count here.
        if (scene.RootCount() != 100 || !errors.empty()) state.SkipWithError("the scene did not build");
    }
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

void BM_FrameThousandObjectsHundredRoutines(benchmark::State& state) {
    const std::string text = ThousandObjectScene();
    Runtime runtime(BenchServices());
    // The builder holds text by reference and drops BuildScene's errors; the routine count below
    // catches a scene that came out wrong.
    runtime.RegisterScene("Bench", [&](Scene& scene) {
        SceneReadResult read = ReadSceneText(text, "bench.json");
        BuildScene(read.definition, scene);
    });
    runtime.LoadSceneNow("Bench");
    // One untimed frame keeps first-frame work out of the measurement.
    runtime.Step();
    if (runtime.routines().ActiveCount() != 100) state.SkipWithError("expected 100 routines");
    for (auto _ : state) runtime.Step();
}
BENCHMARK(BM_FrameThousandObjectsHundredRoutines)->Unit(benchmark::kMicrosecond);

void BM_TapAgainstTwoHundredColliders(benchmark::State& state) {
    Runtime runtime(BenchServices());
    Scene scene(runtime, "Bench");
    GameObject& camera = scene.CreateObject("Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    for (int i = 0; i < 200; ++i) {
        GameObject& o = scene.CreateObject(fmt::format("Box{}", i));
        // Integer division makes 10 rows of 20: x runs from -10 to 9 and y from -5 to 4, so box 37
        // sits at (7, -4). Boxes 0.8 wide, one unit apart, leave gaps of 0.2.
        o.transform().SetLocalPosition({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 5.0f, 15.0f});
        o.AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
    }
    for (auto _ : state) {
        TapHit hit = DeliverTapAtReference(scene, {540, 960});
        benchmark::DoNotOptimize(hit.collider);
    }
}
BENCHMARK(BM_TapAgainstTwoHundredColliders)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

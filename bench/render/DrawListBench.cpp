// The draw list's share of a frame, without a GPU: what the CPU does each frame before the
// backend draws (engine/render/DrawList.h), on the shipped game scene at 540 x 960, with a
// backend kept in memory that counts the meshes it is asked to upload (it copies nothing).
//
//   RoomView   the room facing North: culling, lights, pieces of the floor, runs, and the
//              canvases;
//   AdOverlay  the same frame under a full-screen ad (its panel, labels and countdown);
//   AdLayerOnly  that ad's layer alone.
//
//   build/release/bench/render/bench_drawlist

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/driver/GameSession.h"
#include "bench/render/BenchGame.h"
#include "engine/ads/AdsOverlayLayer.h"
#include "engine/platform/ContentLibrary.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Runtime.h"

namespace {

constexpr glm::ivec2 kSize(540, 960);

// The backend's part, in memory: every mesh uploaded once, no textures (quads of drawings
// are white), the content's font.
class CountingResources final : public engine::DrawResources {
public:
    const engine::DrawnMesh& Mesh(const engine::MeshParams& params, const engine::MeshTriangles& shape) override {
        auto it = meshes_.find(params);
        if (it == meshes_.end())
            it = meshes_
                     .emplace(params, engine::DrawnMesh{static_cast<std::int32_t>(shape.data.indices.size()),
                                                        shape.data.doubleSided})
                     .first;
        return it->second;
    }
    void ForgetMesh(const engine::MeshParams& params) override { meshes_.erase(params); }
    const engine::DrawnMesh& CutMesh(const engine::DrawnMesh& shape, const std::vector<engine::MeshVertex>&,
                                     const std::vector<std::uint32_t>& indices) override {
        cut_ = shape;
        cut_.indexCount = static_cast<std::int32_t>(indices.size());
        return cut_;
    }
    engine::DrawnTexture* Texture(engine::DrawingSet, const std::string&) override { return nullptr; }
    void Want(engine::DrawingSet, engine::DrawnTexture&, float) override {}
    engine::TextureHandle Picture(const std::string&) override { return 0; }
    engine::TextureHandle WhiteTexture() const override { return 1; }
    engine::TextureHandle AtlasTexture() const override { return 2; }
    const engine::Font* TextFont() override { return font.get(); }

    std::size_t uploaded() const { return meshes_.size(); }

    std::shared_ptr<const engine::Font> font;

private:
    std::unordered_map<engine::MeshParams, engine::DrawnMesh, engine::MeshParamsHash> meshes_;
    engine::DrawnMesh cut_;
};

struct Game : bench::BenchGame {
    Game() : BenchGame("GameScene", kSize, "tatami-bench-drawlist") {}
};

// A full-screen ad four seconds from its end (shown or not), as the overlay draws it.
engine::AdsOverlay FullScreenAd(bool shown) {
    engine::AdsOverlay ad;
    ad.fullScreenShown = shown;
    ad.fullScreen = {0, 0, 390, 693};
    ad.closeButton = {340, 16, 36, 36};
    ad.secondsLeft = 4.2;
    return ad;
}

void DrawListFrame(engine::DrawList& list, const engine::Scene& scene, const engine::OverlayLayer* overlay) {
    list.Begin(&scene, kSize);
    list.CollectRoom(scene);
    list.CollectUi(&scene, overlay);
    list.QueueRoom(true);
    list.MakeRuns(true);
    list.QueueRoom(false);
    list.MakeRuns(false);
    benchmark::DoNotOptimize(list.quads().data());
}

void Frame(benchmark::State& state, bool adShown) {
    Game game;
    if (!game.session) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    const engine::Scene& scene = *game.session->runtime().activeScene();
    CountingResources resources;
    resources.font = game.session->runtime().services().content->font();
    engine::DrawList list(resources);
    const engine::AdsOverlay ad = FullScreenAd(adShown);
    const engine::OverlayLayer overlay = engine::AdsOverlayLayer([&ad] { return ad; });
    DrawListFrame(list, scene, &overlay);
    for (auto _ : state) DrawListFrame(list, scene, &overlay);
    state.counters["meshesDrawn"] = list.meshesDrawn();
    state.counters["meshesUploaded"] = static_cast<double>(resources.uploaded());
    state.counters["quads"] = static_cast<double>(list.quads().size());
    state.counters["shapes"] = static_cast<double>(list.shapesKept());
    state.counters["shapesKB"] = static_cast<double>(list.shapeBytes()) / 1024.0;
}

// The full-screen ad's layer alone: its panel, close button and four labels.
void AdLayerOnly(benchmark::State& state) {
    Game game;
    if (!game.session) {
        state.SkipWithError("the game scene does not load");
        return;
    }
    CountingResources resources;
    resources.font = game.session->runtime().services().content->font();
    engine::DrawList list(resources);
    const engine::AdsOverlay ad = FullScreenAd(true);
    const engine::OverlayLayer overlay = engine::AdsOverlayLayer([&ad] { return ad; });
    for (auto _ : state) {
        list.Begin(nullptr, kSize);
        list.CollectUi(nullptr, &overlay);
        benchmark::DoNotOptimize(list.quads().data());
    }
    state.counters["quads"] = static_cast<double>(list.quads().size());
}

BENCHMARK_CAPTURE(Frame, RoomView, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Frame, AdOverlay, true)->Unit(benchmark::kMicrosecond);
BENCHMARK(AdLayerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

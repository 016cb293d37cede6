// The renderer on Mesa's llvmpipe through EGL without a display. Pictures are compared
// with small reference images beside this file (data/references), downscaled by two from
// the rendered size so they stay small. After a deliberate change to how things look,
// run with TATAMI_UPDATE_REFERENCES=1 to write new ones, and look at them before
// committing. Every render is also saved, full size, under $TATAMI_TEST_TMP/renders.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/ads/AdsOverlayLayer.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentLibrary.h"
#include "engine/platform/EngineComponents.h"
#include "engine/render/DrawingLibrary.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/render/gl/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, top row first

    glm::vec4 At(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    // Mean colour of a box of pixels.
    glm::vec3 Mean(glm::ivec2 min, glm::ivec2 max) const {
        glm::vec3 sum(0.0f);
        for (int y = min.y; y < max.y; ++y)
            for (int x = min.x; x < max.x; ++x) sum += glm::vec3(At(x, y));
        return sum / static_cast<float>((max.x - min.x) * (max.y - min.y));
    }
};

Picture HalfSize(const Picture& full) {
    Picture half{full.width / 2, full.height / 2, {}};
    half.pixels.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += full.pixels[(static_cast<std::size_t>(y * 2 + dy) * full.width + x * 2 + dx) * 4 + c];
                half.pixels[(static_cast<std::size_t>(y) * half.width + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return half;
}

std::string RenderFolder() {
    const char* tmp = std::getenv("TATAMI_TEST_TMP");
    const fs::path folder = fs::path(tmp && *tmp ? tmp : fs::temp_directory_path().string()) / "renders";
    fs::create_directories(folder);
    return folder.string();
}

// Compares with data/references/<name>.png (or writes it when asked to).
::testing::AssertionResult MatchesReference(const Picture& full, const std::string& name) {
    Logger logger;
    const Picture image = HalfSize(full);
    const std::string reference = std::string(TATAMI_TEST_DATA_DIR) + "/references/" + name + ".png";
    const char* update = std::getenv("TATAMI_UPDATE_REFERENCES");
    if (update && std::string(update) == "1") {
        fs::create_directories(fs::path(reference).parent_path());
        SavePng(logger, reference, image.width, image.height, image.pixels);
        return ::testing::AssertionSuccess() << "wrote " << reference;
    }
    const std::optional<Bitmap> expected = LoadPng(logger, reference);
    if (!expected)
        return ::testing::AssertionFailure()
               << "no reference image " << reference << " (TATAMI_UPDATE_REFERENCES=1 writes it)";
    if (expected->width != image.width || expected->height != image.height)
        return ::testing::AssertionFailure()
               << name << ": the reference is " << expected->width << "x" << expected->height << ", the render "
               << image.width << "x" << image.height;
    // llvmpipe draws the same pixels every run; the tolerance only absorbs small changes
    // of rounding (another Mesa version), not a moved object or a missing texture.
    std::size_t far = 0;
    double total = 0.0;
    std::vector<std::uint8_t> diff(image.pixels.size(), 255);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(int(image.pixels[i + c]) - int(expected->pixels[i + c]));
            worst = std::max(worst, d);
            total += d;
        }
        far += worst > 24;
        for (int c = 0; c < 3; ++c) diff[i + c] = static_cast<std::uint8_t>(std::min(255, worst * 8));
    }
    const std::size_t count = image.pixels.size() / 4;
    const double mean = total / static_cast<double>(count * 3);
    if (far * 1000 <= count * 2 && mean <= 1.0) return ::testing::AssertionSuccess();
    const std::string actual = RenderFolder() + "/" + name + "-half.png",
                      diffFile = RenderFolder() + "/" + name + "-diff.png";
    SavePng(logger, actual, image.width, image.height, image.pixels);
    SavePng(logger, diffFile, image.width, image.height, diff);
    return ::testing::AssertionFailure() << name << ": " << far << " of " << count
                                         << " pixels differ by more than 24, mean " << mean << "; see " << actual
                                         << " and " << diffFile;
}

class RendererTest : public ::testing::Test {
protected:
    Logger logger_;
    static std::shared_ptr<Registry> EngineRegistry() {
        auto registry = std::make_shared<Registry>();
        RegisterEngineComponents(*registry);
        return registry;
    }

    static void SetUpTestSuite() {
        std::string error;
        context_ = OffscreenContext::Create({360, 640}, error).release();
        contextError_ = error;
    }
    static void TearDownTestSuite() {
        delete context_;
        context_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(context_, nullptr) << "no off-screen OpenGL ES 3 context: " << contextError_;
        context_->Bind();
        std::string error;
        renderer_ = std::make_unique<Renderer>(logger_);
        ASSERT_TRUE(renderer_->Initialise(error)) << error;
    }
    void TearDown() override {
        if (context_) context_->Bind();
        renderer_.reset();
    }

    Scene& LoadShowcase() {
        EXPECT_TRUE(runtime_.LoadSceneNow("Showcase"));
        return *runtime_.activeScene();
    }
    Scene& LoadText(const std::string& text) {
        SceneReadResult read = ReadSceneText(text, "inline.json");
        for (const std::string& e : read.errors) ADD_FAILURE() << e;
        runtime_.RegisterScene("Inline", [definition = read.definition](Scene& scene) {
            for (const std::string& e : BuildScene(definition, scene)) ADD_FAILURE() << e;
        });
        EXPECT_TRUE(runtime_.LoadSceneNow("Inline"));
        return *runtime_.activeScene();
    }

    Picture Render(glm::ivec2 size, const std::string& saveAs = "") {
        context_->Resize(size);
        context_->Bind();
        renderer_->DrawFrame(runtime_.activeScene(), size);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Picture image{size.x, size.y, context_->ReadPixels()};
        if (!saveAs.empty())
            SavePng(logger_, RenderFolder() + "/" + saveAs + ".png", image.width, image.height, image.pixels);
        return image;
    }

    // Where a point of the room shows in a portrait render of that width.
    glm::ivec2 OnScreen(glm::vec3 world, glm::ivec2 size) {
        Camera* camera = Camera::Active(*runtime_.activeScene());
        glm::vec2 reference;
        EXPECT_TRUE(camera->WorldToViewportPoint(world, reference));
        return glm::ivec2(Viewport::Fit(glm::vec2(size)).ReferenceToScreen(reference));
    }

    static OffscreenContext* context_;
    static std::string contextError_;
    ContentLibrary content_{logger_, TATAMI_TEST_DATA_DIR};
    Runtime runtime_{Services{.registry = EngineRegistry(), .content = &content_, .log = &logger_}};
    std::unique_ptr<Renderer> renderer_;
};

OffscreenContext* RendererTest::context_ = nullptr;
std::string RendererTest::contextError_;

}  // namespace

TEST_F(RendererTest, RunsOnOpenGlEs30) {
    const char* cap = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    if (!cap || std::string(cap) != "3.0") GTEST_SKIP() << "run without MESA_GLES_VERSION_OVERRIDE=3.0 (ctest sets it)";
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.rfind("OpenGL ES 3.0", 0), 0u) << version;
}

TEST_F(RendererTest, ShowcaseLooksAsBefore) {
    LogCapture log(logger_);
    LoadShowcase();
    const Picture image = Render({360, 640}, "showcase");
    EXPECT_TRUE(MatchesReference(image, "showcase"));
    EXPECT_TRUE(log.ErrorTexts().empty()) << log.ErrorTexts().front();
    // The UI's quads go in a few batches rather than one call a glyph; the floor and the
    // wall are drawn in pieces, each lit only by the lights near it.
    const RenderStats& stats = renderer_->stats();
    EXPECT_EQ(stats.meshesDrawn, 12);
    EXPECT_GT(stats.uiQuads, 60);
    EXPECT_LT(stats.uiBatches, 15);
    EXPECT_GT(stats.drawCalls - stats.uiBatches, stats.meshesDrawn);
}

// A window's first start: the first frame's drawings at a quarter of each side, the next
// frame's at their own size, looking as they always do.
TEST_F(RendererTest, AQuickFirstFrameDrawsItsDrawingsSmallThenProperly) {
    renderer_->SetQuickFirstFrame(true);
    LoadShowcase();
    Render({360, 640});
    const long quick = renderer_->stats().texturePixels;
    const Picture image = Render({360, 640});
    const long proper = renderer_->stats().texturePixels;
    EXPECT_GT(quick, 0);
    EXPECT_LT(quick * 8, proper) << "the first frame made its drawings small";
    EXPECT_TRUE(MatchesReference(image, "showcase"));
}

TEST_F(RendererTest, APointLightLightsTheRoomOnlyWhileShown) {
    Scene& scene = LoadShowcase();
    const glm::ivec2 size(360, 640);
    // The tatami just in front of the lantern.
    const glm::ivec2 floor = OnScreen({0.8f, 0.0f, -0.85f}, size);
    const Picture on = Render(size, "light-on");
    scene.FindByPath("Lantern/Light")->SetActive(false);
    const Picture off = Render(size, "light-off");
    EXPECT_TRUE(MatchesReference(off, "showcase-light-off"));
    const glm::vec3 lit = on.Mean(floor - 6, floor + 6), unlit = off.Mean(floor - 6, floor + 6);
    EXPECT_GT(lit.x, unlit.x + 0.1f);  // warm light: red rises most
    EXPECT_GT(lit.x - lit.z, unlit.x - unlit.z);
    // Far from the lantern nothing changes.
    const glm::ivec2 corner = OnScreen({-1.6f, 0.0f, 0.0f}, size);
    EXPECT_NEAR(on.Mean(corner - 4, corner + 4).x, off.Mean(corner - 4, corner + 4).x, 0.01f);
}

TEST_F(RendererTest, LandscapeScreensCentreTheGameWithTheRoomAtItsSides) {
    LoadShowcase();
    const Picture image = Render({640, 360}, "showcase-landscape");
    EXPECT_TRUE(MatchesReference(image, "showcase-landscape"));
    // The game keeps 9:16, 202.5 pixels wide in the middle; the room's view goes on at the
    // sides (no black bars), and in the middle it is the 9:16 view.
    const Viewport viewport = Viewport::Fit({640, 360});
    const int left = static_cast<int>(viewport.offset.x) - 1,
              right = static_cast<int>(viewport.offset.x + viewport.size().x) + 1;
    for (int y = 0; y < 360; y += 7) {
        EXPECT_NE(glm::vec3(image.At(left, y)), glm::vec3(0.0f)) << y;
        EXPECT_NE(glm::vec3(image.At(right, y)), glm::vec3(0.0f)) << y;
        EXPECT_NE(glm::vec3(image.At(320, y)), glm::vec3(0.0f)) << y;
    }
    const Picture portrait = Render({202, 360});
    for (int y = 10; y < 300; y += 50) {  // above the floor's edge, which a half pixel moves
        const glm::vec4 a = image.At(320, y), b = portrait.At(101, y);
        EXPECT_NEAR(a.x, b.x, 0.06f) << y;
        EXPECT_NEAR(a.y, b.y, 0.06f) << y;
    }
}

TEST_F(RendererTest, TheUiIsDrawnWhereTapsFindIt) {
    Scene& scene = LoadText(R"({ "objects": [
        { "name": "Camera", "components": [ { "type": "Camera", "backgroundColor": [0, 0, 1] } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ], "children": [
            { "name": "Panel", "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                                "pivot": [0, 0], "anchoredPosition": [54, 96], "sizeDelta": [108, 192] },
                                              { "type": "Image", "color": [1, 0, 0, 1] } ] },
            { "name": "Glass", "components": [ { "type": "RectTransform", "rect": [0, 0, 540, 960] },
                                              { "type": "Image", "color": [1, 1, 1, 0.5], "raycastTarget": false } ] } ] } ] })");
    const glm::ivec2 size(360, 640);
    const Picture image = Render(size);
    // The panel, from a tenth to three tenths of the way up from the bottom-left, under a
    // half-white veil over everything.
    const Viewport viewport = Viewport::Fit(glm::vec2(size));
    auto screen = [&](glm::vec2 reference) { return glm::ivec2(viewport.ReferenceToScreen(reference)); };
    const glm::ivec2 inside = screen({200, 1920 - 400}), outside = screen({400, 1920 - 400});
    EXPECT_EQ(UiHitTest(scene, {200, 1920 - 400}), scene.FindByPath("Canvas/Panel")->GetComponent<Graphic>());
    EXPECT_EQ(UiHitTest(scene, {400, 1920 - 400}), nullptr);
    const glm::vec4 red = image.At(inside.x, inside.y), blue = image.At(outside.x, outside.y);
    EXPECT_NEAR(red.x, 1.0f, 0.01f);
    EXPECT_NEAR(red.z, 0.5f, 0.01f);
    EXPECT_NEAR(blue.x, 0.5f, 0.01f);
    EXPECT_NEAR(blue.z, 1.0f, 0.01f);
    // Its edges fall on the pixels its rect says (108 reference units = 36 pixels wide).
    const glm::ivec2 corner = screen({108, 1920 - 192});
    EXPECT_NEAR(image.At(corner.x + 1, corner.y - 2).x, 1.0f, 0.01f);
    EXPECT_NEAR(image.At(corner.x - 2, corner.y - 2).x, 0.5f, 0.01f);
}

TEST_F(RendererTest, AdsOverlayShowsABannerAndAFullScreenAdWithItsCountdown) {
    LoadShowcase();
    AdsOverlay overlay;
    overlay.banner = AdRect{35, 600, 320, 50};
    renderer_->SetOverlay(AdsOverlayLayer([&overlay] { return overlay; }, 1080.0f / 390.0f));
    const glm::ivec2 size(360, 640);
    const Picture banner = Render(size, "ads-banner");
    // Points to pixels: 360 / 390 pixels a point here.
    const float ppp = 360.0f / 390.0f;
    const glm::vec4 middle = banner.At(static_cast<int>(60 * ppp), static_cast<int>(625 * ppp));
    EXPECT_GT(middle.x, 0.9f);  // the banner's white face
    int dark = 0;               // "Test Ad" written across it
    for (int x = static_cast<int>(35 * ppp); x < static_cast<int>(355 * ppp); ++x)
        dark += banner.At(x, static_cast<int>(625 * ppp)).x < 0.5f;
    EXPECT_GT(dark, 10);

    overlay.fullScreenShown = true;
    overlay.fullScreen = AdRect{0, 0, 390, 693};
    overlay.secondsLeft = 3.2;
    overlay.closeButton = AdRect{338, 16, 36, 36};
    const Picture full = Render(size, "ads-full-screen");
    EXPECT_TRUE(MatchesReference(full, "ads-full-screen"));
    EXPECT_LT(full.At(2, 2).x, 0.1f);  // nothing of the game shows
    EXPECT_LT(full.At(180, 630).y, 0.1f);
    const glm::ivec2 close(static_cast<int>(356 * ppp), static_cast<int>(34 * ppp));
    EXPECT_GT(full.Mean(close - 2, close + 2).x, 0.8f);  // the white cross of the close button
    overlay.secondsLeft = 0.0;
    overlay.rewardEarned = true;
    const Picture earned = Render(size);
    // "Reward in 4 s" turns into "Reward earned", in green.
    const glm::vec3 before = full.Mean({40, 335}, {320, 385}), after = earned.Mean({40, 335}, {320, 385});
    EXPECT_GT(after.y - after.x, before.y - before.x + 0.01f);
}

TEST_F(RendererTest, MeshesAndTexturesAreMadeOncePerShapeAndName) {
    std::string objects;
    for (int i = 0; i < 30; ++i) {
        const int row = i / 6;
        const int column = i % 6;
        objects +=
            R"({ "name": "Box", "position": [)" + std::to_string(column * 0.5 - 1.25) + ", " +
            std::to_string(row * 0.5 - 1) +
            R"(, 6], "components": [ { "type": "MeshRenderer", "size": [0.5, 0.5, 0.5], "texture": "wood" } ] },)";
    }
    LoadText(R"({ "objects": [ )" + objects + R"(
        { "name": "Ball", "components": [ { "type": "MeshRenderer", "shape": "sphere", "texture": "washi" } ] },
        { "name": "Behind", "position": [0, 0, -3], "components": [ { "type": "MeshRenderer", "shape": "sphere" } ] },
        { "name": "Camera", "components": [ { "type": "Camera" } ] } ] })");
    Render({180, 320});
    EXPECT_EQ(renderer_->stats().meshesDrawn, 31);     // not the one behind the camera
    EXPECT_EQ(renderer_->stats().drawCalls, 2);        // the thirty boxes in one instanced draw, and the ball
    EXPECT_GT(renderer_->stats().triangles, 30 * 12);  // every instance's triangles count
    // One box, and a sphere for each distance's level of detail.
    EXPECT_LE(renderer_->stats().cachedMeshes, 3);
    EXPECT_EQ(renderer_->stats().cachedTextures, 2);
    const int meshes = renderer_->stats().cachedMeshes;
    Render({180, 320});
    EXPECT_EQ(renderer_->stats().cachedMeshes, meshes);
    EXPECT_EQ(renderer_->stats().cachedTextures, 2);
}

TEST_F(RendererTest, RoundShapesHaveFewerSidesFarAway) {
    auto trianglesAt = [&](float distance) {
        LoadText(R"({ "objects": [ { "name": "Camera", "components": [ { "type": "Camera" } ] },
            { "name": "Ball", "position": [0, 0, )" +
                 std::to_string(distance) + R"(],
              "components": [ { "type": "MeshRenderer", "shape": "sphere", "size": [1, 1, 1] } ] } ] })");
        Render({360, 640});
        return renderer_->stats().triangles;
    };
    const int near = trianglesAt(1.5f), far = trianglesAt(60.0f);
    EXPECT_GE(near, 48 * 24);  // the most the default allows, filling the view
    EXPECT_LT(far * 8, near);
}

// A rounded box's sides follow the curve of its edges, not its size: tight edges show as a
// curve of a few pixels and need few steps, a box rounded almost into a ball many.
TEST_F(RendererTest, RoundedEdgesHaveAsManySidesAsTheirCurveNeeds) {
    auto trianglesWithEdges = [&](const char* radius) {
        LoadText(std::string(R"({ "objects": [ { "name": "Camera", "components": [ { "type": "Camera" } ] },
            { "name": "Block", "position": [0, 0, 3], "components": [ { "type": "MeshRenderer",
              "shape": "roundedBox", "size": [1, 1, 1], "radius": )") +
                 radius + R"( } ] } ] })");
        Render({360, 640});
        return renderer_->stats().triangles;
    };
    const int tight = trianglesWithEdges("0.03"), round = trianglesWithEdges("0.45");
    EXPECT_GT(tight, 12);  // still rounded
    EXPECT_LT(tight * 4, round);
}

TEST_F(RendererTest, MoreLightsThanTheShaderTakesStillDraw) {
    std::string lights;
    for (int i = 0; i < 12; ++i)
        lights += R"({ "name": "L", "position": [)" + std::to_string(i % 4 - 1.5) + R"(, 0.5, 1.5],
            "components": [ { "type": "PointLight", "intensity": 0.2, "range": 4 } ] },)";
    LoadText(R"({ "objects": [ )" + lights + R"(
        { "name": "Camera", "components": [ { "type": "Camera", "backgroundColor": [0, 0, 0] } ] },
        { "name": "Wall", "position": [0, 0, 2], "components": [ { "type": "MeshRenderer", "shape": "quad",
          "size": [4, 4, 1], "specular": 0 } ] } ] })");
    const Picture image = Render({90, 160});
    EXPECT_GT(image.At(45, 80).x, 0.3f);  // lit by eight of them
}

TEST_F(RendererTest, MissingArtIsReportedOnceAndDrawnInItsColour) {
    LogCapture log(logger_);
    LoadText(R"({ "objects": [
        { "name": "Camera", "components": [ { "type": "Camera", "backgroundColor": [0, 0, 0] } ] },
        { "name": "Card", "position": [0, 0, 2],
          "components": [ { "type": "MeshRenderer", "shape": "quad", "size": [4, 4, 1], "texture": "no-such-art",
                            "color": [0, 1, 0], "unlit": true } ] } ] })");
    Render({90, 160});
    const Picture image = Render({90, 160});
    EXPECT_EQ(image.At(45, 80), glm::vec4(0, 1, 0, 1));
    ASSERT_EQ(log.ErrorTexts().size(), 1u);
    EXPECT_NE(log.ErrorTexts()[0].find("no-such-art"), std::string::npos);
}

TEST_F(RendererTest, NoSceneDrawsABlackFrame) {
    context_->Resize({40, 40});
    context_->Bind();
    renderer_->DrawFrame(nullptr, {40, 40});
    const Picture image{40, 40, context_->ReadPixels()};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(image.At(x, y), glm::vec4(0, 0, 0, 1)) << x << "," << y;
}

// A 1024-pixel drawing, red on the left and blue on the right, shown on a canvas at a
// given size in a 360 x 640 frame (one canvas unit is two thirds of a pixel), beside a
// mesh behind the camera that would need another drawing.
TEST_F(RendererTest, DrawingsAreMadeAtTheSizeShownAndOnlyWhenInView) {
    auto library = std::make_shared<DrawingLibrary>(logger_);
    ASSERT_TRUE(library->LoadText(R"({ "drawings": {
        "poster": { "size": [100, 100], "pixels": [1024, 1024], "background": "#0000ff",
                    "ops": [ { "rect": [0, 0, 50, 100], "fill": "#ff0000" } ] },
        "behind": { "size": [10, 10], "pixels": [512, 512], "background": "#00ff00", "ops": [] } } })",
                                  "posters.json"));
    renderer_->SetDrawingLibrary(library);
    auto scene = [](int side) {
        return R"({ "objects": [
            { "name": "Camera", "components": [ { "type": "Camera", "backgroundColor": [0, 0, 0] } ] },
            { "name": "Behind", "position": [0, 0, -3], "components": [ { "type": "MeshRenderer", "texture": "behind" } ] },
            { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ], "children": [
                { "name": "Poster", "components": [ { "type": "RectTransform", "rect": [0, 0, )" +
               std::to_string(side) + ", " + std::to_string(side) + R"(] },
                                                   { "type": "Image", "sprite": "poster" } ] } ] } ] })";
    };
    struct Case {
        int side;    // canvas units
        int madeAt;  // texture pixels each way
    };
    // 100 pixels shown: an eighth of the drawing's own; 300: half; then a smaller one again
    // keeps the larger texture it has.
    for (const Case c : {Case{150, 128}, Case{450, 512}, Case{150, 512}}) {
        SCOPED_TRACE(c.side);
        LoadText(scene(c.side));
        const Picture image = Render({360, 640});
        EXPECT_EQ(renderer_->stats().texturePixels, static_cast<long>(c.madeAt) * c.madeAt);
        const int quarter = c.side / 6;  // of the poster's width, in pixels
        const glm::vec4 left = image.At(180 - quarter, 320), right = image.At(180 + quarter, 320);
        EXPECT_GT(left.x, 0.95f);
        EXPECT_LT(left.z, 0.05f);
        EXPECT_GT(right.z, 0.95f);
        EXPECT_LT(right.x, 0.05f);
    }
    EXPECT_EQ(renderer_->stats().cachedTextures, 1);  // the one behind the camera was never made
}

// A floor that begins in the camera's eye plane (its near edge exactly under the eye, as the
// room's mats under the camera facing North) is drawn from its triangles cut in front of
// that plane; it shows under the view and stays behind what stands on it. (Some rasterisers
// shaded such triangles from corners projected to infinity: depth and colour as garbage.)
TEST_F(RendererTest, AFloorReachingTheEyePlaneIsCutAndDrawsBehindWhatStandsOnIt) {
    LoadText(R"({ "objects": [
        { "name": "Camera", "position": [0, 2, 0],
          "components": [ { "type": "Camera", "backgroundColor": [0, 0, 0], "nearClipPlane": 0.2 } ] },
        { "name": "Floor", "position": [0, -0.15, 5],
          "components": [ { "type": "MeshRenderer", "shape": "box", "size": [6, 0.3, 10], "color": [0, 1, 0],
                            "unlit": true } ] },
        { "name": "Behind", "position": [0, -0.15, -5],
          "components": [ { "type": "MeshRenderer", "shape": "box", "size": [6, 0.3, 10], "color": [0, 0, 1],
                            "unlit": true } ] },
        { "name": "Leg", "position": [0, 0.5, 4],
          "components": [ { "type": "MeshRenderer", "shape": "box", "size": [0.6, 1, 0.6], "color": [1, 0, 0],
                            "unlit": true } ] } ] })");
    const glm::ivec2 size{180, 320};
    const Picture image = Render(size, "eye-plane-floor");
    // Both floors reach the eye plane; nothing is left of the one behind once cut.
    EXPECT_EQ(renderer_->stats().meshesDrawn, 3);
    EXPECT_EQ(renderer_->stats().cutMeshes, 1);
    const glm::ivec2 leg = OnScreen({0, 0.3f, 3.7f}, size);
    EXPECT_EQ(image.At(leg.x, leg.y), glm::vec4(1, 0, 0, 1)) << "the floor covers the leg standing on it";
    const glm::ivec2 near = OnScreen({-2.0f, 0, 5.0f}, size);
    EXPECT_EQ(image.At(near.x, near.y), glm::vec4(0, 1, 0, 1)) << "the floor under the view is missing";
    for (int x = 0; x < size.x; x += 4)
        ASSERT_NE(image.At(x, size.y - 2), glm::vec4(0, 0, 1, 1)) << "the floor behind the camera shows at " << x;
}

}  // namespace engine

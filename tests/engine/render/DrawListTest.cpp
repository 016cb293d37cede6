/*
 * Checks what a frame's draw lists hold, without a graphics device: scenes are built from JSON
 * text, a DrawList collects them, and a fake backend in memory records what it was asked for. Room
 * meshes go through Begin and CollectRoom, then QueueRoom and MakeRuns for each of the two passes.
 * Canvases and overlay layers go through Begin and CollectUi and come out as quads. The fake keeps
 * its records from frame to frame within a test, so a test can also check that something was not
 * asked for again. A few tests call the free functions for lights, sliced quads and batches
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/EngineComponents.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// Both lie below the ids AddDrawing gives out, so a quad's texture tells white, atlas and drawing
// apart.
constexpr TextureHandle kWhite = 1, kAtlas = 2;
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// The backend's part, kept in memory: meshes by shape, textures by name (ids from 10 on),
// and what the lists asked of it.
class FakeResources final : public DrawResources {
public:
    // A drawing of the game's (or, with overlay set, of the overlay layer's).
    void AddDrawing(const std::string& name, glm::vec2 size, glm::ivec2 pixels, glm::vec4 slice = glm::vec4(0.0f),
                    bool opaque = true, DrawingSet set = DrawingSet::Game) {
        // operator[] has put the entry in by the time size() is read, so the first drawing gets id
        // 11 and the second 12. Add each set and name once, as the ids are distinct only while the
        // map grows with each call.
        DrawnTexture& t = textures_[{set, name}];
        t.id = static_cast<TextureHandle>(10 + textures_.size());
        t.opaque = opaque;
        t.info.name = name;
        t.info.size = size;
        t.info.pixels = pixels;
        t.info.slice = slice;
    }

    // Records an upload only for parameters not met before, so uploads shows when a mesh was first
    // needed and whether it was made twice. References into an unordered_map survive its growth,
    // so the result holds until ForgetMesh erases that entry.
    const DrawnMesh& Mesh(const MeshParams& params, const MeshTriangles& shape) override {
        auto it = meshes_.find(params);
        if (it == meshes_.end()) {
            uploads.push_back(params.shape);
            it = meshes_
                     .emplace(params,
                              DrawnMesh{static_cast<std::int32_t>(shape.data.indices.size()), shape.data.doubleSided})
                     .first;
        }
        return it->second;
    }
    // Expects the mesh to be there: being told to forget a shape that was kept but not uploaded
    // fails the test.
    void ForgetMesh(const MeshParams& params) override {
        EXPECT_EQ(meshes_.erase(params), 1u) << "forgot a mesh never uploaded";
        forgotten.push_back(params.shape);
    }
    const DrawnMesh& CutMesh(const DrawnMesh& shape, const std::vector<MeshVertex>& vertices,
                             const std::vector<std::uint32_t>& indices) override {
        // The copy takes over the shape's other state, such as being double-sided; just the index
        // count differs. Each cut has its own allocation, so references handed out earlier stay
        // good while cuts_ grows.
        auto cut = std::make_unique<DrawnMesh>(shape);
        cut->indexCount = static_cast<std::int32_t>(indices.size());
        cutVertices.push_back(vertices);
        cuts_.push_back(std::move(cut));
        return *cuts_.back();
    }
    DrawnTexture* Texture(DrawingSet set, const std::string& name) override {
        auto it = textures_.find({set, name});
        return it == textures_.end() ? nullptr : &it->second;
    }
    // Keeps the latest request for each drawing, already turned from a fraction into the pixel
    // size it stands for.
    void Want(DrawingSet set, DrawnTexture& texture, float fraction) override {
        wanted[{set, texture.info.name}] = PixelsFor(texture.info.pixels, fraction);
    }
    TextureHandle Picture(const std::string&) override { return 0; }
    TextureHandle WhiteTexture() const override { return kWhite; }
    TextureHandle AtlasTexture() const override { return kAtlas; }
    // Null until a test sets font; the tests that check glyphs load one first and skip if it is
    // not installed.
    const Font* TextFont() override { return font.get(); }

    std::shared_ptr<const Font> font;
    std::map<std::pair<DrawingSet, std::string>, glm::ivec2> wanted;
    std::vector<std::vector<MeshVertex>> cutVertices;
    // The shapes of the meshes uploaded and let go, in order.
    std::vector<MeshShape> uploads, forgotten;

private:
    std::unordered_map<MeshParams, DrawnMesh, MeshParamsHash> meshes_;
    std::map<std::pair<DrawingSet, std::string>, DrawnTexture> textures_;
    std::vector<std::unique_ptr<DrawnMesh>> cuts_;
};

class DrawListTest : public ::testing::Test {
protected:
    // Static because it runs in runtime_'s initialiser, while the fixture is still being built.
    static std::shared_ptr<Registry> EngineRegistry() {
        auto registry = std::make_shared<Registry>();
        RegisterEngineComponents(*registry);
        return registry;
    }

    // A scene with a camera at the origin looking along +z, and the given objects.
    Scene& Load(const std::string& objects) {
        const std::string text = R"({ "objects": [
            { "name": "Camera", "components": [ { "type": "Camera", "backgroundColor": [0.2, 0.3, 0.4] } ] })" +
                                 objects + "] }";
        SceneReadResult read = ReadSceneText(text, "inline.json");
        for (const std::string& e : read.errors) ADD_FAILURE() << e;
        // The definition is captured by value, since the runtime keeps the function while read
        // ends with this call.
        runtime_.RegisterScene("Inline", [definition = read.definition](Scene& scene) {
            for (const std::string& e : BuildScene(definition, scene)) ADD_FAILURE() << e;
        });
        EXPECT_TRUE(runtime_.LoadSceneNow("Inline"));
        return *runtime_.activeScene();
    }

    // A frame's room lists, both passes: the opaque runs, then the see-through ones.
    struct RoomFrame {
        std::vector<DrawRun> opaque, seeThrough;
        std::vector<MeshInstance> opaqueInstances, seeThroughInstances;
    };
    // Runs one whole frame in the order the list needs. The runs and instances of the first pass
    // are copied out because the second pass fills the same lists again. The copied runs still
    // hold draw pointers, so read a RoomFrame before the next Begin.
    RoomFrame Room(const Scene& scene, glm::ivec2 size = {360, 640}) {
        list_.Begin(&scene, size);
        list_.CollectRoom(scene);
        RoomFrame frame;
        list_.QueueRoom(true);
        list_.MakeRuns(true);
        frame.opaque = list_.runs();
        frame.opaqueInstances = list_.instances();
        list_.QueueRoom(false);
        list_.MakeRuns(false);
        frame.seeThrough = list_.runs();
        frame.seeThroughInstances = list_.instances();
        return frame;
    }

    Runtime runtime_{Services{.registry = EngineRegistry()}};
    // Declared before list_, which is built with a reference to it and so has to be destroyed
    // first.
    FakeResources resources_;
    DrawList list_{resources_};
};

// Gives one object entry with its leading comma, so that boxes can be joined with + and passed to
// Load. The extra text lands inside the MeshRenderer component and needs a leading comma of its
// own.
std::string Box(const std::string& name, glm::vec3 at, const std::string& extra = "") {
    return R"(, { "name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
           std::to_string(at.z) + R"(], "components": [ { "type": "MeshRenderer", "shape": "box" )" + extra + "} ] }";
}

TEST_F(DrawListTest, MeshesOfOneShapeAndStateAreOneInstancedRunAndThoseOutOfViewAreLeftOut) {
    const Scene& scene =
        Load(Box("A", {0, 0, 5}) + Box("B", {1, 0, 4}) + Box("C", {-1, 0, 6}) + Box("Behind", {0, 0, -5}) +
             Box("FarLeft", {-60, 0, 5}) + Box("Red", {0, 1, 5}, R"(, "color": [1, 0, 0, 0.5])"));
    const RoomFrame frame = Room(scene);
    // A, B, C and Red. Behind is at z -5, and FarLeft is 60 to the side at a depth of 5, far
    // outside the view.
    EXPECT_EQ(list_.meshesDrawn(), 4);
    ASSERT_EQ(frame.opaque.size(), 1u);
    const DrawRun& run = frame.opaque[0];
    EXPECT_EQ(run.end - run.first, 3u);
    EXPECT_EQ(run.draw->texture, kWhite);
    EXPECT_EQ(run.draw->variant, kUnlitVariant + 1);  // lit by no point light, untextured
    // Near to far within the run.
    EXPECT_FLOAT_EQ(frame.opaqueInstances[run.first].model[3].z, 4.0f);
    EXPECT_FLOAT_EQ(frame.opaqueInstances[run.first + 2].model[3].z, 6.0f);
    // Depth is the straight distance from the camera, not z: for B at (1, 0, 4) it is the root of
    // 17, about 4.12, while A is 5 away.
    EXPECT_FLOAT_EQ(run.depth, glm::length(glm::vec3(1, 0, 4)));  // its nearest
    // The half-transparent one is drawn in the second pass, with its colour.
    ASSERT_EQ(frame.seeThrough.size(), 1u);
    EXPECT_EQ(frame.seeThroughInstances[0].color, glm::vec4(1, 0, 0, 0.5f));
}

TEST_F(DrawListTest, SeeThroughMeshesAreDrawnFarToNear) {
    // The last argument marks the drawing as not opaque. The boxes have no colour of their own
    // here, so it is the texture alone that moves them to the second pass.
    resources_.AddDrawing("glass", {10, 10}, {64, 64}, glm::vec4(0.0f), false);
    const std::string glass = R"(, "texture": "glass")";
    const Scene& scene =
        Load(Box("Near", {0, 0, 3}, glass) + Box("Far", {0, 0, 9}, glass) + Box("Middle", {0, 0, 6}, glass));
    const RoomFrame frame = Room(scene);
    EXPECT_TRUE(frame.opaque.empty());
    // In the order they blend in (one run here, as they share their state).
    ASSERT_EQ(frame.seeThrough.size(), 1u);
    std::vector<float> order;
    for (const MeshInstance& instance : frame.seeThroughInstances) order.push_back(instance.model[3].z);
    EXPECT_EQ(order, (std::vector<float>{9, 6, 3}));
    // Made at about the size the nearest shows it.
    EXPECT_GT(resources_.wanted.at({DrawingSet::Game, "glass"}).x, 0);
}

TEST_F(DrawListTest, EachMeshIsLitByThePointLightsThatReachIt) {
    const std::string light = R"(, { "name": "Lamp", "position": [1, 0, 8], "components": [
        { "type": "PointLight", "intensity": 1, "range": 1.5 } ] })";
    // The lamp at (1, 0, 8) reaches 1.5. Lit's centre is 0.5 from it; Dark's is 3 across and 4
    // deeper, so 5 away and out of reach.
    const Scene& scene = Load(Box("Lit", {0.5f, 0, 8}) + Box("Dark", {-2, 0, 12}) + light);
    const RoomFrame frame = Room(scene);
    // The boxes share their shape, but a different number of lights means another program, so they
    // cannot be one run.
    ASSERT_EQ(frame.opaque.size(), 2u);
    // Programs in their order: the unlit-by-points one first.
    const MeshDraw& dark = *frame.opaque[0].draw;
    const MeshDraw& lit = *frame.opaque[1].draw;
    EXPECT_EQ(dark.lights.count, 0);
    EXPECT_EQ(lit.lights.count, 1);
    // The first variant after kUnlitVariant belongs to the first entry of kLightVariants, so
    // subtracting kUnlitVariant + 1 gives the index, and the table gives the number of lights the
    // program handles.
    EXPECT_EQ(kLightVariants[lit.variant - (kUnlitVariant + 1)], 1);
    EXPECT_FLOAT_EQ(frame.opaqueInstances[frame.opaque[1].first].model[3].x, 0.5f);
}

TEST(ChooseLights, TooManyLightsKeepTheStrongestForTheirDistance) {
    std::vector<PointLightData> lights;
    for (int i = 0; i < 12; ++i)  // along x, each one stronger than the last
        lights.push_back({{static_cast<float>(i), 0, 0}, 100.0f, glm::vec3(1.0f), static_cast<float>(i + 1)});
    lights.push_back({{500, 0, 0}, 1.0f, glm::vec3(1.0f), 1000.0f});  // strong, but out of reach
    std::vector<int> chosen;
    ChooseLights(lights, {0, 0, 0, 1}, chosen);
    // Weight: strength / (1 + distance) = (i + 1) / (1 + i): all 1, so the first ones stay.
    EXPECT_EQ(chosen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Its weight becomes 100 / 12, about 8.3 against 1 for the others, so the light that had just
    // missed the cut now comes first, and the limit still holds.
    lights[11].strength = 100.0f;
    ChooseLights(lights, {0, 0, 0, 1}, chosen);
    EXPECT_EQ(chosen.front(), 11);
    EXPECT_EQ(chosen.size(), static_cast<std::size_t>(kMaxPointLights));
    // The nearest light is now 300 away and the ranges are 100 at most. The vector still holds the
    // last choice, so this also checks that the call empties it.
    ChooseLights(lights, {-300, 0, 0, 1}, chosen);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(DrawListTest, AMeshReachingTheEyePlaneIsDrawnFromItsTrianglesCutThere) {
    // A floor under the camera, reaching behind it.
    const Scene& scene = Load(R"(, { "name": "Floor", "position": [0, -1, 0], "components": [
        { "type": "MeshRenderer", "shape": "plane", "size": [4, 1, 20] } ] })");
    // The floor is centred under the camera and 20 long, so it runs from about z -10 to 10 and
    // crosses the eye plane at z 0.
    const RoomFrame frame = Room(scene);
    EXPECT_EQ(list_.cutMeshes(), 1);
    ASSERT_EQ(frame.opaque.size(), 1u);
    // Already in the world, every vertex in front of the camera.
    EXPECT_EQ(frame.opaqueInstances[0].model, glm::mat4(1.0f));
    ASSERT_EQ(resources_.cutVertices.size(), 1u);
    // The camera sits at the origin looking along +z, so a vertex's world z is its depth. It must
    // be above 0, not equal to it, because the perspective division is by that depth.
    for (const MeshVertex& v : resources_.cutVertices[0]) EXPECT_GT(v.position.z, 0.0f);
}

TEST_F(DrawListTest, AMeshIsUploadedOnlyOnceItComesIntoView) {
    Scene& scene = Load(Box("Ahead", {0, 0, 5}) + R"(, { "name": "Ball", "position": [0, 0, -5], "components": [
        { "type": "MeshRenderer", "shape": "sphere" } ] })");
    // Two frames, so that an upload repeated each frame would show up as a second Box.
    Room(scene);
    Room(scene);
    EXPECT_EQ(resources_.uploads, std::vector<MeshShape>{MeshShape::Box});
    // Behind the camera its bounds were known all along; in view, its mesh is made.
    GameObject* ball = scene.Find("Ball");
    ASSERT_NE(ball, nullptr);
    ball->transform().SetLocalPosition({0, 0, 8});
    const RoomFrame frame = Room(scene);
    EXPECT_EQ(resources_.uploads, (std::vector<MeshShape>{MeshShape::Box, MeshShape::Sphere}));
    EXPECT_EQ(list_.meshesDrawn(), 2);
    EXPECT_EQ(frame.opaque.size(), 2u);
}

TEST_F(DrawListTest, ShapesNoMeshAsksForAnyMoreAreForgottenWithTheirMeshes) {
    Scene& scene = Load(Box("Kept", {0, 0, 5}) + R"(, { "name": "Ball", "position": [1, 0, 6], "components": [
        { "type": "MeshRenderer", "shape": "sphere" } ] }, { "name": "Behind", "position": [0, 0, -6],
        "components": [ { "type": "MeshRenderer", "shape": "cylinder" } ] })");
    Room(scene);
    // The cylinder behind the camera counts too: a shape is kept as soon as a mesh asks for it,
    // even if it is not in view and has no uploaded mesh.
    EXPECT_EQ(list_.shapesKept(), 3u);
    scene.Find("Ball")->GetComponent<MeshRenderer>()->enabled = false;
    scene.Find("Behind")->GetComponent<MeshRenderer>()->enabled = false;
    // Kept through a while unasked (the player turning away and back)...
    for (std::uint64_t i = 0; i + 1 < DrawList::kShapeFrames; ++i) Room(scene);
    EXPECT_EQ(list_.shapesKept(), 3u);
    EXPECT_TRUE(resources_.forgotten.empty());
    // ...then let go: the ball's mesh with its shape, the cylinder never had one.
    for (std::uint64_t i = 0; i < DrawList::kShapeFrames / 2; ++i) Room(scene);
    EXPECT_EQ(list_.shapesKept(), 1u);
    EXPECT_EQ(resources_.forgotten, std::vector<MeshShape>{MeshShape::Sphere});
    // Shown again, it is made again.
    scene.Find("Ball")->GetComponent<MeshRenderer>()->enabled = true;
    const RoomFrame frame = Room(scene);
    // The second Sphere shows that the mesh was really dropped and uploaded anew; the box, in view
    // throughout, was uploaded once.
    EXPECT_EQ(resources_.uploads, (std::vector<MeshShape>{MeshShape::Box, MeshShape::Sphere, MeshShape::Sphere}));
    EXPECT_EQ(frame.opaque.size(), 2u);
}

TEST(AddSlicedQuads, KeepsCornersAtTheirSizeAndShrinksThemInASmallRect) {
    DrawingInfo info;
    info.size = {64, 64};
    info.pixels = {64, 64};
    // The borders are left, top, right and bottom: at unit 1 in a 200 x 100 rect the inner edges
    // are x 16 and 200 - 16 = 184, y 8 and 100 - 24 = 76. Unit 2 doubles them to 32, 168, 16 and
    // 52.
    info.slice = {16, 8, 16, 24};
    struct Case {
        glm::vec2 max;  // from (0, 0)
        float unit;
        std::vector<float> xs, ys;  // the quads' edges
    };
    const Case cases[] = {
        {{200, 100}, 1.0f, {0, 16, 184, 200}, {0, 8, 76, 100}},
        {{200, 100}, 2.0f, {0, 32, 168, 200}, {0, 16, 52, 100}},
        // Borders wider than the rect share it in their proportion; the middle goes.
        {{20, 16}, 1.0f, {0, 10, 20}, {0, 4, 16}},
    };
    // In the 20 x 16 rect, borders of 16 + 16 shrink by 20/32 to 10 each, and 8 + 24 by 16/32 to 4
    // and 12. Nothing is left for the middle, so 2 x 2 quads remain instead of 3 x 3.
    for (const Case& c : cases) {
        std::vector<UiQuad> quads;
        AddSlicedQuads(7, info, {0, 0}, c.max, glm::vec4(1.0f), c.unit, quads);
        EXPECT_EQ(quads.size(), (c.xs.size() - 1) * (c.ys.size() - 1)) << c.max.x;
        std::vector<float> xs, ys;
        // Collects the distinct left and top edges in the order they appear, so the comparison
        // also expects the quads to run left to right and top to bottom. The far edge starts no
        // quad and is added afterwards.
        for (const UiQuad& q : quads) {
            EXPECT_EQ(q.texture, 7u);
            if (std::find(xs.begin(), xs.end(), q.p0.x) == xs.end()) xs.push_back(q.p0.x);
            if (std::find(ys.begin(), ys.end(), q.p0.y) == ys.end()) ys.push_back(q.p0.y);
        }
        xs.push_back(c.max.x);
        ys.push_back(c.max.y);
        EXPECT_EQ(xs, c.xs) << c.max.x << " " << c.unit;
        EXPECT_EQ(ys, c.ys) << c.max.x << " " << c.unit;
        // The corners take the drawing's corners whatever their size on screen.
        EXPECT_EQ(quads.front().uv0, glm::vec2(0.0f));
        EXPECT_EQ(quads.front().uv1, glm::vec2(16.0f / 64.0f, 8.0f / 64.0f));
        EXPECT_EQ(quads.back().uv1, glm::vec2(1.0f));
    }
}

TEST(UiBatches, QuadsOfOneTextureInARowShareADrawCall) {
    std::vector<UiQuad> quads;
    // Gives the batches 0 to 1, 2 alone, and 3 to 5. The later quads of texture 3 may not join the
    // first batch, because the one of texture 4 between them has to be painted in its turn.
    for (TextureHandle t : {3u, 3u, 4u, 3u, 3u, 3u}) quads.push_back({t, {}, {}, {}, {}, {}});
    std::vector<UiBatch> batches;
    UiBatches(quads, batches);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].texture, 3u);
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(batches[1].first, 2u);
    EXPECT_EQ(batches[2].first, 3u);
    EXPECT_EQ(batches[2].count, 3u);
    // The vector still holds three batches, so no quads must also mean clearing it.
    UiBatches({}, batches);
    EXPECT_TRUE(batches.empty());
}

TEST_F(DrawListTest, CanvasImagesAndTextsBecomeQuadsWhereTheirRectsAre) {
    resources_.font = Font::Load(kIpaGothic);
    if (!resources_.font) GTEST_SKIP() << "IPA P Gothic is not installed";
    resources_.AddDrawing("plate", {64, 64}, {256, 256}, {16, 16, 16, 16});
    const Scene& scene =
        Load(R"(, { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ],
        "children": [
            { "name": "Plate", "components": [ { "type": "RectTransform", "rect": [0, 0, 270, 480] },
                                              { "type": "Image", "sprite": "plate" } ] },
            { "name": "Missing", "components": [ { "type": "RectTransform", "rect": [0, 0, 54, 96] },
                                                { "type": "Image", "sprite": "no-such-drawing" } ] },
            { "name": "Label", "components": [ { "type": "RectTransform", "rect": [0, 0, 540, 200] },
                                              { "type": "Text", "text": "Ab", "fontSize": 40.5 } ] } ] } )");
    // 360 x 640: two thirds of a pixel a canvas unit.
    list_.Begin(&scene, {360, 640});
    list_.CollectUi(&scene);
    const std::vector<UiQuad>& quads = list_.quads();
    // Nine quads for the sliced plate, one for the missing drawing and one for each letter of the
    // label, in the order of the canvas's children. The indices below rely on this order.
    ASSERT_EQ(quads.size(), 9u + 1u + 2u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(quads[static_cast<std::size_t>(i)].texture, quads[0].texture);
    EXPECT_NE(quads[0].texture, kWhite);
    // Corners of 16 canvas units: 10.67 pixels.
    EXPECT_NEAR(quads[0].p1.x - quads[0].p0.x, 16.0f * 360.0f / 540.0f, 1e-3f);
    // The plate is shown at 180 pixels, its corners at about 43 of their 256: made at a quarter.
    EXPECT_EQ(resources_.wanted.at({DrawingSet::Game, "plate"}), glm::ivec2(64));
    // A drawing the library lacks is a plain white rect.
    EXPECT_EQ(quads[9].texture, kWhite);
    // 54 canvas units at two thirds of a pixel each.
    EXPECT_NEAR(quads[9].p1.x - quads[9].p0.x, 36.0f, 1e-3f);
    // Glyphs from the atlas, on whole pixels, at the text's size in pixels (27).
    for (std::size_t i = 10; i < quads.size(); ++i) {
        EXPECT_TRUE(quads[i].atlas);
        EXPECT_EQ(quads[i].texture, kAtlas);
        EXPECT_EQ(quads[i].p0, glm::round(quads[i].p0));
    }
    EXPECT_LT(quads[10].p0.x, quads[11].p0.x);
    // The size in pixels is 40.5 x 2/3 = 27. A capital is lower than the full size, but would come
    // out under 12 if the scale were applied twice over.
    const float height = quads[10].p1.y - quads[10].p0.y;  // the "A"
    EXPECT_GT(height, 12.0f);
    EXPECT_LT(height, 27.0f);
}

// A page being dragged is cut at its view's edges, each drawing's texture with it; what lies
// outside the view is drawn whole. At rest nothing is cut.
TEST_F(DrawListTest, ADraggedScrollViewCutsItsBlocksAtItsEdges) {
    resources_.AddDrawing("plate", {64, 64}, {64, 64});
    Scene& scene =
        Load(R"(, { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ],
        "children": [
            { "name": "Back", "components": [ { "type": "RectTransform", "rect": [0, 0, 540, 960] },
                                             { "type": "Image", "sprite": "plate" } ] },
            { "name": "View", "components": [ { "type": "RectTransform", "rect": [0, 0, 300, 200] },
                                             { "type": "ScrollView" } ],
              "children": [
                { "name": "A", "components": [ { "type": "RectTransform", "rect": [0, 0, 300, 150] },
                                              { "type": "Image", "sprite": "plate" } ] },
                { "name": "B", "components": [ { "type": "RectTransform", "rect": [0, 0, 300, 150] },
                                              { "type": "Image", "sprite": "plate" } ] } ] } ] } )");
    auto* view = scene.FindByPath("Canvas/View")->GetComponent<ScrollView>();
    // A pixel a canvas unit; the view spans y 380 to 580 on the screen.
    auto frame = [&] {
        // The lambda returns by value, as plain auto drops the reference, so a frame's quads can
        // still be read after the next frame is collected.
        list_.Begin(&scene, {540, 960});
        list_.CollectUi(&scene);
        return list_.quads();
    };
    // At rest A spans y 380 to 530 and B would span 530 to 680, past the view's edge at 580. B is
    // left out as a whole, not cut.
    ASSERT_EQ(frame().size(), 2u) << "at rest: the background and A, whole";
    view->BeginDrag();
    view->DragTo(100.0f);  // A from 280 to 430, B from 430 to 580
    const std::vector<UiQuad> quads = frame();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].p0, glm::vec2(0.0f));
    EXPECT_EQ(quads[0].p1, glm::vec2(540.0f, 960.0f));
    EXPECT_EQ(quads[1].p0, glm::vec2(120.0f, 380.0f));
    EXPECT_EQ(quads[1].p1, glm::vec2(420.0f, 430.0f));
    // A is 150 high and starts 100 above the view, so its texture begins at 100 / 150. The bottom
    // edge lies inside the view and keeps its coordinate of 1.
    EXPECT_NEAR(quads[1].uv0.y, 100.0f / 150.0f, 1e-5f) << "A's top two thirds are cut off";
    EXPECT_EQ(quads[1].uv1, glm::vec2(1.0f));
    EXPECT_EQ(quads[2].p0, glm::vec2(120.0f, 430.0f));
    EXPECT_EQ(quads[2].uv0, glm::vec2(0.0f));
    view->DragTo(10000.0f);  // held at the end: B alone, at the top
    ASSERT_EQ(frame().size(), 2u);
    view->EndDrag();
    ASSERT_EQ(frame().size(), 2u);
    // B has moved up by A's full height of 150, from 530 to the view's top at 380, and letting go
    // does not move it.
    EXPECT_EQ(list_.quads()[1].p0, glm::vec2(120.0f, 380.0f));
}

TEST_F(DrawListTest, AnOverlayLayerDrawsOverTheCanvasesFromItsOwnDrawings) {
    resources_.AddDrawing("panel", {64, 64}, {64, 64}, glm::vec4(0.0f), true, DrawingSet::Overlay);
    const Scene& scene =
        Load(R"(, { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [540, 960] } ],
        "children": [ { "name": "Back", "components": [ { "type": "RectTransform", "rect": [0, 0, 540, 960] },
                                                         { "type": "Image", "color": [0, 1, 0, 1] } ] } ] } )");
    OverlayLayer layer;
    // Starts at zero, so the later check also shows that the layer's callback ran.
    glm::ivec2 seenSize(0);
    layer.draw = [&](OverlayCanvas& canvas) {
        seenSize = canvas.screenPixels();
        canvas.Fill({0, 0}, {10, 10}, {1, 1, 1, 0.5f});
        canvas.Sprite("panel", {20, 20}, {40, 40}, glm::vec4(1.0f), 1.0f);
        canvas.Sprite("panel-not-there", {50, 50}, {60, 60}, glm::vec4(1.0f), 1.0f);
    };
    list_.Begin(&scene, {360, 640});
    list_.CollectUi(&scene, &layer);
    EXPECT_EQ(seenSize, glm::ivec2(360, 640));
    const std::vector<UiQuad>& quads = list_.quads();
    // The canvas's image, then the layer's three calls in their order. A sprite the library lacks
    // still gives a quad, in plain white.
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, glm::vec4(0, 1, 0, 1));              // the canvas first
    EXPECT_EQ(quads[1].color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));  // premultiplied
    EXPECT_EQ(quads[1].texture, kWhite);
    EXPECT_NE(quads[2].texture, kWhite);
    EXPECT_EQ(quads[3].texture, kWhite);
    // The name was added to the overlay's set alone; looking it up among the game's drawings would
    // have found nothing.
    EXPECT_TRUE(resources_.wanted.count({DrawingSet::Overlay, "panel"}));
    EXPECT_FALSE(resources_.wanted.count({DrawingSet::Game, "panel"}));
}

TEST_F(DrawListTest, AnOverlayLabelIsLaidOutAgainWhenItShowsSomethingElse) {
    resources_.font = Font::Load(kIpaGothic);
    if (!resources_.font) GTEST_SKIP() << "IPA P Gothic is not installed";
    std::vector<std::string> labels;
    OverlayLayer layer;
    // Reads labels by reference, so changing the vector changes what the next frame shows. A
    // label's index sets its row, 40 pixels apart.
    layer.draw = [&](OverlayCanvas& canvas) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const float top = 40.0f * static_cast<float>(i);
            canvas.Label(labels[i], {0, top}, {300, top + 40}, 20, glm::vec4(1.0f), TextAnchor::UpperLeft);
        }
    };
    auto frame = [&] {
        list_.Begin(nullptr, {360, 640});
        list_.CollectUi(nullptr, &layer);
        std::vector<glm::vec4> glyphs;  // where each is, and its place in the atlas
        // Position and atlas place together catch both a glyph that moved and one that shows
        // another letter.
        for (const UiQuad& q : list_.quads()) glyphs.emplace_back(q.p0, q.uv0);
        return glyphs;
    };
    labels = {"Ab", "Reward in 3 s"};
    const std::vector<glm::vec4> first = frame();
    // The same labels again must give the same glyphs in the same places.
    EXPECT_EQ(frame(), first);
    // A label that changes (the countdown), one that goes and one that comes back.
    labels = {"Ab", "Reward in 2 s"};
    const std::vector<glm::vec4> counted = frame();
    EXPECT_NE(counted, first);
    labels = {"Abc"};
    // The first label now shows another text and the second is gone; three glyphs mean that
    // neither old layout was drawn.
    EXPECT_EQ(frame().size(), 3u);
    labels = {"Ab", "Reward in 2 s"};
    EXPECT_EQ(frame(), counted);
}

TEST_F(DrawListTest, ANewFrameForgetsTheLastOnesLists) {
    const Scene& scene = Load(Box("A", {0, 0, 5}));
    Room(scene);
    list_.Begin(nullptr, {360, 640});
    list_.CollectUi(nullptr);
    // CollectRoom is left out on purpose: anything in the runs would have to come from the frame
    // before.
    list_.QueueRoom(true);
    list_.MakeRuns(true);
    EXPECT_TRUE(list_.runs().empty());
    EXPECT_TRUE(list_.quads().empty());
    EXPECT_EQ(list_.camera(), nullptr);
    // Opaque black without a camera, and not the colour the last frame's camera had set.
    EXPECT_EQ(list_.background(), glm::vec4(0, 0, 0, 1));
}

}  // namespace
}  // namespace engine

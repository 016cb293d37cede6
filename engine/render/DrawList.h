#pragma once
// What a frame draws, worked out without a GPU: the room's meshes culled to the camera's
// view, each given its lights and queued as instances, then put in runs of one state (one
// instanced draw each); the UI's quads (drawings nine-sliced, texts placed glyph by glyph)
// and an overlay layer's. A backend (engine/render/gl/Renderer.h) owns the GPU's objects,
// hands them in through DrawResources, and executes the lists.
//
// A frame, in order: Begin, CollectRoom, CollectUi with the overlay (each asks for the
// textures it shows); the backend makes the textures asked for; then QueueRoom and MakeRuns
// for the opaque meshes and again for the see-through ones, and UiVertices for the quads.

#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/DrawingLibrary.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Viewport.h"
#include "engine/ui/OverlayCanvas.h"

namespace engine {

class Camera;
class Font;
class MeshRenderer;
class Scene;
class Text;
class Image;
class Canvas;

struct RenderStats {
    int drawCalls = 0;
    int meshesDrawn = 0;  // those in the camera's view
    int triangles = 0;
    int uiQuads = 0;
    int uiBatches = 0;  // draw calls of the UI and the overlay
    int cutMeshes = 0;  // meshes drawn from their triangles cut at the camera's eye plane
    // Kept across frames.
    int cachedMeshes = 0;
    int cachedTextures = 0;
    // Pixels of the drawings' textures as made (their largest level): drawings are made at
    // the size they are shown at, and only once something in view shows them.
    long texturePixels = 0;
};

inline constexpr int kMaxPointLights = 8;
// The light counts the mesh program is built for; a mesh uses the smallest that holds the
// lights reaching it. Program variants: these lit ones, then the unlit one; then the same
// again without a texture (for meshes of a plain colour).
inline constexpr int kLightVariants[] = {0, 1, 2, 3, 4, 6, 8};
inline constexpr int kLightVariantCount = static_cast<int>(sizeof(kLightVariants) / sizeof(kLightVariants[0]));
inline constexpr std::size_t kUnlitVariant = kLightVariantCount;
inline constexpr std::size_t kMeshVariants = 2 * (kLightVariantCount + 1);

// The backend's name for a texture; 0: none.
using TextureHandle = std::uint32_t;

// A mesh as the backend keeps it.
struct DrawnMesh {
    std::int32_t indexCount = 0;
    bool doubleSided = false;
};

// A shape's triangles as BuildMesh makes them, kept by the list for as long as the room
// shows the shape: the frustum test reads its bounds before anything is uploaded, the
// backend uploads from them, and the cut at the eye plane reads them again.
struct MeshTriangles {
    MeshData data;
    glm::vec3 centre{0.0f};  // of its bounds, in its own space
    float radius = 0.0f;
};
MeshTriangles BuildTriangles(const MeshParams& params);

// A drawing as a texture. It is made at the size the frame shows it (never more than its
// own pixels): `wanted` grows past `pixels` while it waits to be made.
struct DrawnTexture {
    TextureHandle id = 0;
    bool opaque = true;
    DrawingInfo info;
    glm::ivec2 pixels{0};  // as made; 0: not yet
    glm::ivec2 wanted{0};
};

// The drawings a quad may come from.
enum class DrawingSet { Game, Overlay };

// What the lists need of the backend.
class DrawResources {
public:
    virtual ~DrawResources() = default;
    // The mesh of params on the GPU, uploaded from shape; it lives until ForgetMesh(params),
    // and the list asks once for each shape it keeps.
    virtual const DrawnMesh& Mesh(const MeshParams& params, const MeshTriangles& shape) = 0;
    // The list no longer keeps the shape (nothing in the room has shown it for a while).
    virtual void ForgetMesh(const MeshParams& params) = 0;
    // A piece of a mesh cut at the eye plane, its triangles already in the world; lives
    // until the next frame begins.
    virtual const DrawnMesh& CutMesh(const DrawnMesh& shape, const std::vector<MeshVertex>& vertices,
                                     const std::vector<std::uint32_t>& indices) = 0;
    // The texture of a drawing, to be given its size with Want before the frame draws;
    // nullptr for a name the set does not have.
    virtual DrawnTexture* Texture(DrawingSet set, const std::string& name) = 0;
    // The frame shows the texture at `fraction` of its own pixels (the most of both ways).
    virtual void Want(DrawingSet set, DrawnTexture& texture, float fraction) = 0;
    // The texture of a picture of the view (engine/render/ViewCapture.h); 0: none.
    virtual TextureHandle Picture(const std::string& sprite) = 0;
    virtual TextureHandle WhiteTexture() const = 0;
    virtual TextureHandle AtlasTexture() const = 0;
    // The font for texts; nullptr: none (texts are not drawn).
    virtual const Font* TextFont() = 0;
};

// What the mesh program takes per instance.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    glm::vec4 uvTransform;  // scale, offset: the mesh's tiling and the piece drawn
    glm::vec2 material;     // highlight strength and tightness
};

struct PointLightData {
    glm::vec3 position;
    float range;
    glm::vec3 color;  // linear, times intensity
    float strength;   // for choosing among too many
};

// The point lights a mesh is lit by, indices into the frame's lights.
struct LightSet {
    int count = 0;
    std::array<int, kMaxPointLights> lights{};
    bool operator==(const LightSet&) const = default;
    bool operator<(const LightSet& o) const { return std::tie(count, lights) < std::tie(o.count, o.lights); }
};

// One mesh (or piece of one) queued for drawing.
struct MeshDraw {
    const DrawnMesh* mesh = nullptr;
    TextureHandle texture = 0;
    std::size_t variant = 0;
    LightSet lights;
    bool mirrored = false;
    float depth = 0.0f;  // from the eye to the centre of what is drawn
    MeshInstance instance;

    auto Key() const { return std::tie(variant, lights, texture, mesh, mirrored); }
    bool SameState(const MeshDraw& o) const { return Key() == o.Key(); }
    // Runs of one state together, near to far within.
    bool Before(const MeshDraw& o) const {
        return std::tuple_cat(Key(), std::tie(depth)) < std::tuple_cat(o.Key(), std::tie(o.depth));
    }
};

// Draws that share their state, drawn as one instanced call: instances [first, end) of the
// frame's instance list.
struct DrawRun {
    float depth;  // its nearest draw's
    std::size_t first, end;
    const MeshDraw* draw;  // the state they share
};

// What every mesh program is given once a frame.
struct FrameLighting {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f}, ambientSky{0.0f}, ambientGround{0.0f}, fogColor{0.0f}, sunDirection{0.0f}, sunColor{0.0f};
    glm::vec2 fogRange{0.0f};
};

struct UiQuad {
    TextureHandle texture;
    glm::vec2 p0, p1;    // framebuffer pixels, top-left origin
    glm::vec2 uv0, uv1;  // normalised; in atlas texels when atlas is set
    glm::vec4 color;     // premultiplied
    bool atlas = false;
};

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Quads of one texture in a row, drawn as one call.
struct UiBatch {
    TextureHandle texture;
    std::size_t first, count;  // in quads
};

// The six planes of what a camera sees, facing inwards (from the view-projection matrix's
// rows, Gribb and Hartmann's way).
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m);
    bool Touches(glm::vec3 centre, float radius) const;
};

// The size to make a drawing of `full` pixels at when the frame needs `fraction` of them
// each way: the full size halved as often as that allows, so a drawing shown at slowly
// changing sizes (a tween) is made again only when its size doubles.
glm::ivec2 PixelsFor(glm::ivec2 full, float fraction);
// The segments for a round shape seen at pixelsPerUnit (its own units).
int RoundSegments(const MeshParams& p, float pixelsPerUnit);
// The parameters that make the mesh: the ones a shape ignores are cleared, so boxes of one
// size share one mesh whatever else their data says.
MeshParams MeshCacheKey(MeshParams p);
// The triangles of `data` placed by model (normals by normalMatrix) and cut to the part
// where the clip-space w (wRow . (position, 1)) is at least wMin, into vertices/indices.
void ClipToEyeSide(const MeshData& data, const glm::mat4& model, const glm::mat3& normalMatrix, glm::vec4 wRow,
                   float wMin, std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices);
// The point lights that reach a sphere (into chosen), strongest first when there are more
// than kMaxPointLights.
void ChooseLights(const std::vector<PointLightData>& lights, glm::vec4 sphere, std::vector<int>& chosen);
// Nine-slicing: the quads of a drawing with slice borders (left, top, right, bottom in
// drawing units, info.size in all) over [min, max], its corners at unit pixels per drawing
// unit, shrunk together where the rect is smaller than the borders.
void AddSlicedQuads(TextureHandle texture, const DrawingInfo& info, glm::vec2 min, glm::vec2 max, glm::vec4 color,
                    float unit, std::vector<UiQuad>& quads);
// Cuts the quads from `from` on to the rectangle [min, max] (framebuffer pixels), their
// textures with them; those wholly outside go.
void ClipQuads(std::vector<UiQuad>& quads, std::size_t from, glm::vec2 min, glm::vec2 max);
// Runs of quads that share a texture.
void UiBatches(const std::vector<UiQuad>& quads, std::vector<UiBatch>& batches);
// The four corners of each quad (uvs of atlas quads divided by the atlas's size).
void UiVertices(const std::vector<UiQuad>& quads, glm::vec2 atlasSize, std::vector<UiVertex>& vertices);

class DrawList final : private OverlayCanvas {
public:
    explicit DrawList(DrawResources& resources) : r_(resources) {}

    // Starts a frame of framebuffer pixels: nothing of the last frame's lists is kept (its
    // scene may be gone).
    void Begin(const Scene* scene, glm::ivec2 framebuffer);
    // The room's meshes in view, and the textures they need.
    void CollectRoom(const Scene& scene);
    // The scene's canvases (a null scene: none), every graphic in draw order, then the
    // overlay (if given) over everything.
    void CollectUi(const Scene* scene, const OverlayLayer* overlay = nullptr);

    // The opaque meshes (true) or the see-through ones (false), once their textures are
    // made (whether a texture is see-through is known then); then MakeRuns. Opaque ones go
    // in runs of one state, nearest first; see-through ones far to near, as they come.
    void QueueRoom(bool opaque);
    void MakeRuns(bool byState);

    // What Begin found.
    glm::ivec2 framebuffer() const { return framebuffer_; }
    glm::vec4 background() const { return background_; }
    const Camera* camera() const { return camera_; }
    glm::ivec2 roomMin() const { return roomMin_; }
    glm::ivec2 roomSize() const { return roomSize_; }
    // What CollectRoom found.
    const FrameLighting& lighting() const { return lighting_; }
    const std::vector<PointLightData>& pointLights() const { return pointLights_; }
    // What MakeRuns made.
    const std::vector<DrawRun>& runs() const { return runs_; }
    const std::vector<MeshInstance>& instances() const { return instances_; }
    // The UI's and the overlay's quads, in draw order.
    const std::vector<UiQuad>& quads() const { return quads_; }

    GlyphAtlas& atlas() { return atlas_; }
    // Forgets the texts laid out (the font changed).
    void ForgetLayouts() {
        layouts_.clear();
        labelLayouts_.clear();
    }
    int meshesDrawn() const { return meshesDrawn_; }
    int cutMeshes() const { return cutMeshes_; }
    // The shapes kept: those some frame of the last kShapeFrames asked for.
    std::size_t shapesKept() const { return shapes_.size(); }
    // What their triangles take, in bytes.
    std::size_t shapeBytes() const;

    // A shape no mesh renderer has asked for in this many frames is forgotten (its object
    // gone, hidden, or seen at another level of detail), its GPU mesh with it; a few
    // seconds, so that turning away and back again makes nothing anew.
    static constexpr std::uint64_t kShapeFrames = 600;

private:
    struct RoomItem {
        const MeshRenderer* renderer;
        const DrawnMesh* mesh;
        const MeshTriangles* shape;
        DrawnTexture* texture;
        glm::mat4 model;
        glm::vec4 sphere;  // around it, in the world
        float depth;
    };
    struct KeptShape {
        MeshTriangles shape;
        std::uint64_t lastFrame = 0;
        const DrawnMesh* mesh = nullptr;  // the backend's, once drawn
    };
    struct CachedLayout {
        std::string text;
        int pixelSize = 0;
        glm::vec2 box{0.0f};
        TextAnchor anchor = TextAnchor::UpperLeft;
        int fontId = 0;
        TextLayout layout;
        bool used = false;
    };

    KeptShape& Shape(const MeshParams& params);
    void ForgetOldShapes();
    void DrawItem(const RoomItem& item);
    void DrawMesh(const RoomItem& item, const glm::mat4& model, const glm::mat3& normalMatrix, bool mirrored,
                  glm::vec4 uv, glm::vec4 sphere, bool lightsChosen);
    bool CutAtEyePlane(MeshDraw& draw, const MeshTriangles& shape, glm::vec4 sphere);

    void CollectCanvases(const Scene& scene);
    void AddImage(const Image& image, glm::vec2 min, glm::vec2 max, float unit);
    void AddExtended(const std::string& name, glm::vec2 min, glm::vec2 max, glm::vec4 color);
    void AddSprite(DrawingSet set, const std::string& name, glm::vec2 min, glm::vec2 max, glm::vec4 color, float unit);
    void AddText(const Text& text, glm::vec2 min, glm::vec2 max, float unit);
    static const TextLayout& Layout(CachedLayout& cached, const std::string& text, int pixelSize, glm::vec2 box,
                                    TextAnchor anchor, const Font& font);
    void AddGlyphs(const TextLayout& layout, const Font& font, int pixelSize, glm::vec2 origin, glm::vec4 color);

    // OverlayCanvas
    glm::ivec2 screenPixels() const override { return framebuffer_; }
    const Viewport& viewport() const override { return viewport_; }
    void Fill(glm::vec2 min, glm::vec2 max, glm::vec4 color) override;
    void Sprite(const std::string& drawing, glm::vec2 min, glm::vec2 max, glm::vec4 color, float unit) override;
    void Label(const std::string& text, glm::vec2 min, glm::vec2 max, float pixels, glm::vec4 color,
               TextAnchor anchor) override;

    DrawResources& r_;
    glm::ivec2 framebuffer_{1};
    Viewport viewport_;
    glm::vec4 background_{0.0f, 0.0f, 0.0f, 1.0f};
    const Camera* camera_ = nullptr;
    glm::ivec2 gameMin_{0}, gameSize_{1}, roomMin_{0}, roomSize_{1};
    Frustum frustum_{glm::mat4(1.0f)};
    FrameLighting lighting_;
    int meshesDrawn_ = 0, cutMeshes_ = 0;

    // Kept from frame to frame so that drawing a room seen before allocates nothing.
    std::vector<PointLightData> pointLights_;
    std::vector<RoomItem> items_, pass_;
    std::vector<MeshDraw> draws_;
    std::vector<DrawRun> runs_;
    std::vector<MeshInstance> instances_;
    std::vector<int> chosen_;
    std::unordered_map<MeshParams, KeptShape, MeshParamsHash> shapes_;
    std::uint64_t frame_ = 0;  // Begin's count
    std::vector<MeshVertex> cutVertices_;
    std::vector<std::uint32_t> cutIndices_;

    std::vector<UiQuad> quads_;
    GlyphAtlas atlas_;
    std::unordered_map<const Text*, CachedLayout> layouts_;
    // The overlay's labels, in the order the layer gives them each frame.
    std::vector<CachedLayout> labelLayouts_;
    std::size_t labels_ = 0;  // given this frame
};

}  // namespace engine

#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/DrawingLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextLayout.h"
#include "engine/render/ViewCapture.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Viewport.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// GL_EXT_texture_filter_anisotropic (the extension headers clash with gl3.h).
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;

constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: meshes that share a shape, a texture and their lights are drawn together.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aUvTransform;  // scale, offset: the mesh's tiling and the piece drawn
layout(location = 12) in vec2 aMaterial;     // highlight strength and tightness
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vFog;
flat out vec4 vColor;
flat out vec2 vMaterial;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    vColor = aColor;
    vMaterial = aMaterial;
    // Linear fog, per vertex: no fog (0) unless the range is set.
    vFog = uFogRange.y > uFogRange.x
               ? clamp((distance(uCameraPosition, world.xyz) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0)
               : 0.0;
    gl_Position = uViewProjection * world;
}
)";

// Lighting happens in linear light; colours in scene data and drawings are sRGB. Built in
// variants (POINT_LIGHTS, UNLIT, TEXTURED are defined in front of it): loops of a fixed
// count unroll, and llvmpipe runs the lanes of a dynamic loop or branch both ways, paying
// for every light up to the largest count. Unused light slots have no colour.
constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vFog;
flat in vec4 vColor;
flat in vec2 vMaterial;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
#if POINT_LIGHTS > 0
uniform vec4 uPointPositionRange[POINT_LIGHTS];  // xyz, 1 / range^2
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
uniform vec3 uFogColor;
out vec4 fragColor;

// Gamma 2 instead of the exact sRGB curve: a multiply and a square root per pixel instead
// of two pow() calls, which llvmpipe (and a phone) feel; the difference is slight.
vec3 ToLinear(vec3 c) { return c * c; }

vec3 Shade(vec3 albedo, vec3 n, vec3 v, vec3 l, vec3 radiance) {
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    // Blinn-Phong's highlight with Schlick's stand-in for pow(x, shininess): one division
    // where pow costs a log and an exp per pixel and light on a software rasteriser.
    float x = max(dot(n, h), 0.0);
    float highlight = vMaterial.x * x / (vMaterial.y - vMaterial.y * x + x);
    return radiance * diffuse * (albedo + vec3(highlight));
}

void main() {
    // Drawings are premultiplied. With gamma 2, lighting a premultiplied colour gives the
    // premultiplied lit colour (highlights aside), so no division by alpha is needed.
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
#else
    vec4 texel = vec4(1.0);
#endif
    vec3 albedo = ToLinear(vColor.rgb * texel.rgb);
    float alpha = vColor.a * texel.a;
#if UNLIT
    vec3 color = albedo;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorld);
    vec3 color = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * albedo;
    color += Shade(albedo, n, v, -uLightDirection, uLightColor);
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 toLight = uPointPositionRange[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        float fade = clamp(1.0 - d2 * uPointPositionRange[i].w, 0.0, 1.0);
        // Inverse-square falloff, windowed to reach zero at the range.
        float attenuation = fade * fade / (1.0 + d2);
        color += Shade(albedo, n, v, toLight * inversesqrt(max(d2, 1e-8)), uPointColor[i] * attenuation);
    }
#endif
#endif
    color = mix(color, uFogColor, vFog);
    color = sqrt(clamp(color, 0.0, 1.0));
    fragColor = vec4(color * vColor.a, alpha);
}
)";

// llvmpipe runs vertex shading and binning on the caller's thread and starts its
// rasteriser threads only at a flush: flushing every so many draws lets them shade the
// first meshes while the rest are submitted, instead of idling until the frame ends (a
// third off the frame). A GPU that renders in tiles (most phones) would pay for each
// flush with a trip through memory, so only llvmpipe is flushed, and only into a
// single-sampled framebuffer (a multisampled one is stored and loaded again at each).
constexpr int kPipelinedDraws = 48;
// The light counts the mesh program is built for; a mesh uses the smallest that holds the
// lights reaching it.
constexpr int kLightVariants[] = {0, 1, 2, 3, 4, 6, 8};
constexpr int kLightVariantCount = static_cast<int>(sizeof(kLightVariants) / sizeof(kLightVariants[0]));

// UI vertices come in framebuffer pixels, origin top-left.
constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// What the ads overlay is drawn with; kept apart from the game's drawings so the overlay
// looks the same whatever the content folder holds.
constexpr const char* kAdDrawings = R"({ "drawings": {
  "close": { "size": [64, 64], "pixels": [128, 128], "ops": [
    { "circle": [32, 32, 30], "fill": "#000000b0", "stroke": "#ffffff", "width": 3 },
    { "line": [21, 21, 43, 43], "stroke": "#ffffff", "width": 5, "cap": "round" },
    { "line": [43, 21, 21, 43], "stroke": "#ffffff", "width": 5, "cap": "round" } ] },
  "panel": { "size": [64, 64], "slice": [16, 16, 16, 16], "ops": [
    { "rect": [1, 1, 62, 62], "radius": 14, "fill": "#ffffff", "stroke": "#c8c8c8", "width": 2 } ] }
} })";

// As the mesh shader's ToLinear: gamma 2.
glm::vec3 ToLinear(glm::vec3 c) { return glm::max(c, glm::vec3(0.0f)) * glm::max(c, glm::vec3(0.0f)); }
glm::vec4 Premultiplied(glm::vec4 c) { return {glm::vec3(c) * c.w, c.w}; }

struct MeshUniforms {
    GLint viewProjection, texture, cameraPosition, ambientSky, ambientGround, lightDirection, lightColor,
        pointPositionRange, pointColor, fogColor, fogRange;
};

// What the mesh program takes per instance (locations 3 to 12).
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    glm::vec4 uvTransform;
    glm::vec2 material;
};

// Points a mesh's vertex array at the instances from `first` on in the bound buffer.
void PointInstanceAttributes(std::size_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = first * sizeof(MeshInstance);
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, normalMatrix) + c * sizeof(glm::vec3)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, uvTransform)));
    glVertexAttribPointer(12, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, material)));
}

struct MeshProgram {
    GlProgram program;
    MeshUniforms u{};
    int lights = 0;
    bool unlit = false;
    bool textured = true;
    // Built the first time a frame needs it: most scenes use few of the variants, and a
    // title screen none.
    bool built = false;
    bool failed = false;

    bool Build(std::string& error) {
        if (built || failed) return built;
        const std::string source =
            fmt::format("#version 300 es\n#define POINT_LIGHTS {}\n#define UNLIT {}\n#define TEXTURED {}\n{}", lights,
                        unlit ? 1 : 0, textured ? 1 : 0, kMeshFragment);
        if (!program.Build(kMeshVertex, source.c_str(), "mesh", error)) {
            failed = true;
            return false;
        }
        GlProgram& m = program;
        u = {m.Uniform("uViewProjection"), m.Uniform("uTexture"),           m.Uniform("uCameraPosition"),
             m.Uniform("uAmbientSky"),     m.Uniform("uAmbientGround"),     m.Uniform("uLightDirection"),
             m.Uniform("uLightColor"),     m.Uniform("uPointPositionRange"), m.Uniform("uPointColor"),
             m.Uniform("uFogColor"),       m.Uniform("uFogRange")};
        built = true;
        return true;
    }
};

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    bool doubleSided = false;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    MeshParams params;  // what it was built from
};

// Gives a mesh's vertex array its buffers: the shape's vertices (locations 0 to 2) and the
// frame's instances (3 to 12, one record per instance).
void SetUpMeshVertexArray(GpuMesh& m, GLuint instances) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint location = 3; location <= 12; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    PointInstanceAttributes(0);
}

void DeleteMeshBuffers(const GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
}

// Triangles that reach from in front of the camera to its eye plane (the plane through the
// eye facing the way it looks) are cut on the CPU at half the near distance before they
// are drawn, so that no vertex the GPU sees lies on or near that plane. Clipping handles
// such vertices in principle, but a rasteriser that sets up its interpolation from the
// triangle's own projected corners (SwiftShader, which Chromium uses where it has no GPU,
// as in the page's tests) gets them wrong: a vertex at w = 0 projects to infinity, and the
// triangle's depth, texture coordinates and lighting came out as garbage. The room's floor
// mats began exactly in the eye plane of the camera facing North.
constexpr float kEyePlaneCut = 0.5f;  // of the near clip distance

// The triangles of `data` placed by model (normals by normalMatrix) and cut to the part
// where the clip-space w (wRow . (position, 1)) is at least wMin, into vertices/indices.
void ClipToEyeSide(const MeshData& data, const glm::mat4& model, const glm::mat3& normalMatrix, glm::vec4 wRow,
                   float wMin, std::vector<MeshVertex>& vertices, std::vector<std::uint32_t>& indices) {
    vertices.clear();
    indices.clear();
    std::array<MeshVertex, 3> corner;
    std::array<float, 3> w{};
    std::array<MeshVertex, 4> kept;
    for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        int inside = 0;
        for (int k = 0; k < 3; ++k) {
            const MeshVertex& v = data.vertices[data.indices[t + static_cast<std::size_t>(k)]];
            corner[k] = {glm::vec3(model * glm::vec4(v.position, 1.0f)), normalMatrix * v.normal, v.uv};
            w[k] = glm::dot(wRow, glm::vec4(corner[k].position, 1.0f)) - wMin;
            if (w[k] >= 0.0f) ++inside;
        }
        if (inside == 0) continue;
        int count = 0;
        for (int k = 0; k < 3; ++k) {
            const int next = (k + 1) % 3;
            if (w[k] >= 0.0f) kept[count++] = corner[k];
            if ((w[k] >= 0.0f) != (w[next] >= 0.0f)) {
                const float f = w[k] / (w[k] - w[next]);
                kept[count++] = {glm::mix(corner[k].position, corner[next].position, f),
                                 glm::mix(corner[k].normal, corner[next].normal, f),
                                 glm::mix(corner[k].uv, corner[next].uv, f)};
            }
        }
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), kept.begin(), kept.begin() + count);
        for (int k = 1; k + 1 < count; ++k)
            indices.insert(indices.end(), {base, base + static_cast<std::uint32_t>(k), base + static_cast<std::uint32_t>(k + 1)});
    }
}

// A drawing as a texture. It is rasterised at the size the frame shows it (never more than
// its own pixels), so a 1080 x 1920 picture on a 540 x 960 window costs a quarter of the
// time and memory; it is made again, larger, when it is shown larger.
struct GpuTexture {
    GLuint id = 0;  // 0: no such drawing (drawn with the white texture)
    bool opaque = true;
    DrawingInfo info;
    glm::ivec2 pixels{0};  // as uploaded; 0: not yet
    glm::ivec2 wanted{0};  // larger than pixels while it waits to be made
};

// Textures made from one drawing library, by drawing name.
struct TextureCache {
    std::shared_ptr<DrawingLibrary> library;
    int version = -1;
    std::unordered_map<std::string, GpuTexture> textures;
    // What this frame needs made; node pointers stay valid while the map grows.
    std::vector<GpuTexture*> pending;
    long pixels = 0;  // of the textures' largest levels, for the stats

    void Release() {
        for (auto& [name, texture] : textures)
            if (texture.id) glDeleteTextures(1, &texture.id);
        textures.clear();
        pending.clear();
        pixels = 0;
    }
};

// The size to rasterise a drawing of `full` pixels at when the frame needs `fraction` of
// them each way: the full size halved as often as that allows, so a drawing shown at
// slowly changing sizes (a tween) is made again only when its size doubles.
glm::ivec2 PixelsFor(glm::ivec2 full, float fraction) {
    int divisor = 1;
    while (divisor < 64 && !(fraction * static_cast<float>(divisor * 2) > 1.0f)) divisor *= 2;
    return glm::max((full + glm::ivec2(divisor - 1)) / divisor, glm::ivec2(1));
}

struct UiQuad {
    GLuint texture;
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

struct CachedLayout {
    std::string text;
    int pixelSize = 0;
    glm::vec2 box{0.0f};
    TextAnchor anchor = TextAnchor::UpperLeft;
    int fontId = 0;
    TextLayout layout;
    bool used = false;
};

// Round shapes need fewer sides the smaller they show: enough that no side strays more
// than about half a pixel from the true outline, n >= pi sqrt(r) for a curve of radius r
// pixels, from a few fixed counts so the mesh cache stays small.
float SidesFor(float radiusPixels) { return 3.1416f * std::sqrt(std::max(radiusPixels, 0.0f)); }

int SegmentsFor(float wantedSides, int most) {
    static constexpr int kCounts[] = {8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128};
    for (int count : kCounts)
        if (static_cast<float>(count) >= wantedSides) return std::min(count, most);
    return most;
}

// The segments for a round shape seen at pixelsPerUnit (its own units), from its tightest
// curve: a rounded box's edges (an eighth of a turn in segments / 8 steps) and a torus's
// tube (segments / 2 around it) are tighter than the shape's outline.
int RoundSegments(const MeshParams& p, float pixelsPerUnit) {
    const int most = std::clamp(p.segments, 3, 128);
    const glm::vec3 half = glm::abs(p.size) * 0.5f;
    switch (p.shape) {
        case MeshShape::Sphere:
            return SegmentsFor(SidesFor(glm::max(half.x, glm::max(half.y, half.z)) * pixelsPerUnit), most);
        case MeshShape::Cylinder:
            return SegmentsFor(SidesFor(glm::max(half.x, half.z) * pixelsPerUnit), most);
        case MeshShape::Cone:  // its top may be wider than its base
            return SegmentsFor(SidesFor(glm::max(half.x, half.z) * std::clamp(p.top, 1.0f, 4.0f) * pixelsPerUnit),
                               most);
        case MeshShape::RoundedBox: {
            const float edge = std::clamp(p.radius, 0.0f, std::min({half.x, half.y, half.z}));
            const float steps = std::ceil(SidesFor(edge * pixelsPerUnit) / 8.0f);
            return std::min(8 * std::max(static_cast<int>(steps), 1), most);
        }
        case MeshShape::TorusSegment: {
            const float tube = std::clamp(p.radius, 1e-4f, std::max(half.x, 1e-4f));
            return SegmentsFor(
                std::max(SidesFor((half.x + tube) * pixelsPerUnit), 2.0f * SidesFor(tube * pixelsPerUnit)), most);
        }
        default:
            return most;
    }
}

// The parameters that make the mesh: the ones a shape ignores are cleared, so boxes of one
// size share one mesh whatever else their data says.
MeshParams CacheKey(MeshParams p) {
    switch (p.shape) {
        case MeshShape::Box:
        case MeshShape::Plane:
        case MeshShape::Quad:
            p.radius = p.arc = p.top = 0.0f, p.segments = 0;
            break;
        case MeshShape::Sphere:
        case MeshShape::Cylinder:
            p.radius = p.arc = p.top = 0.0f;
            break;
        case MeshShape::Cone:
            p.radius = p.arc = 0.0f;
            break;
        case MeshShape::RoundedBox:
            p.arc = p.top = 0.0f;
            break;
        case MeshShape::TorusSegment:
            p.top = 0.0f;
            break;
    }
    return p;
}

// The six planes of what a camera sees, facing inwards (from the view-projection matrix's
// rows, Gribb and Hartmann's way).
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
            row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const glm::vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
        for (int i = 0; i < 6; ++i) planes[i] = raw[i] / glm::max(glm::length(glm::vec3(raw[i])), 1e-12f);
    }
    bool Touches(glm::vec3 centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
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
    std::array<int, Renderer::kMaxPointLights> lights{};
    bool operator==(const LightSet&) const = default;
    bool operator<(const LightSet& o) const { return std::tie(count, lights) < std::tie(o.count, o.lights); }
};

// One mesh (or piece of one) queued for drawing.
struct MeshDraw {
    const GpuMesh* mesh = nullptr;
    GLuint texture = 0;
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

// Draws that share their state, drawn as one instanced call.
struct DrawRun {
    float depth;  // its nearest draw's
    std::size_t first, end;
};

// A mesh renderer in view.
struct RoomItem {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    const GpuTexture* texture;
    glm::mat4 model;
    glm::vec4 sphere;  // around it, in the world
    float depth;
};

struct RendererState {
    bool ready = false;
    bool flushWhileDrawing = false;  // see kPipelinedDraws
    // kLightVariantCount lit programs, then the unlit one; then the same again without a
    // texture, for meshes of a plain colour (a texture lookup is a good part of what
    // llvmpipe pays per pixel, and white texels change nothing).
    std::vector<std::unique_ptr<MeshProgram>> meshPrograms;
    GlProgram uiProgram;
    GLint uiScreen = -1, uiTexture = -1;
    GLuint whiteTexture = 0;
    GLuint repeatSampler = 0, clampSampler = 0, atlasSampler = 0;
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    std::size_t uiIndexQuads = 0;
    GLuint instances = 0;  // the frame's MeshInstance records
    std::vector<MeshInstance> instanceData;

    std::unordered_map<MeshParams, GpuMesh, MeshParamsHash> meshes;
    // Meshes cut at the eye plane (see kEyePlaneCut): the shapes' triangles, kept once a
    // shape first needs cutting, and the frame's cut pieces, whose buffers are reused from
    // frame to frame.
    std::unordered_map<MeshParams, MeshData, MeshParamsHash> meshTriangles;
    std::vector<std::unique_ptr<GpuMesh>> cutMeshes;
    std::size_t cutMeshesUsed = 0;
    std::vector<MeshVertex> cutVertices;
    std::vector<std::uint32_t> cutIndices;
    TextureCache drawings;
    TextureCache adDrawings;
    bool drawingsFromContent = true;
    const Content* loadedContent = nullptr;
    std::string drawingCacheFolder;
    bool contentLoaded = false;

    std::shared_ptr<const Font> font;
    bool fontChosen = false;
    GlyphAtlas atlas;
    GLuint atlasTexture = 0;
    glm::ivec2 atlasTextureSize{0};
    std::unordered_map<const Text*, CachedLayout> layouts;

    std::function<AdsOverlay()> adsOverlay;
    float pointsToReference = kAdPointsToReference;
    bool quickFirstFrame = false;
    long framesDrawn = 0;

    std::vector<UiQuad> quads;
    std::vector<UiVertex> vertices;
    std::vector<PointLightData> pointLights;
    // A frame's lists, kept from frame to frame so that drawing a room seen before
    // allocates nothing.
    std::vector<RoomItem> items, opaque, transparent;
    std::vector<MeshDraw> draws;
    std::vector<DrawRun> runs;
    std::vector<int> chosen;
    std::vector<bool> prepared;
    std::vector<LightSet> uploaded;  // per program: the lights it holds now
    // Pictures of the view (engine/render/ViewCapture.h) as textures, by sprite name.
    struct GpuPicture {
        GLuint id = 0;
        int version = -1;
    };
    std::unordered_map<std::string, GpuPicture> pictures;

    ~RendererState() {
        if (!ready) return;
        for (auto& [params, m] : meshes) DeleteMeshBuffers(m);
        for (const std::unique_ptr<GpuMesh>& m : cutMeshes) DeleteMeshBuffers(*m);
        drawings.Release();
        adDrawings.Release();
        for (auto& [name, picture] : pictures) glDeleteTextures(1, &picture.id);
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &atlasTexture);
        glDeleteSamplers(1, &repeatSampler);
        glDeleteSamplers(1, &clampSampler);
        glDeleteSamplers(1, &atlasSampler);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVertices);
        glDeleteBuffers(1, &uiIndices);
        glDeleteBuffers(1, &instances);
    }

    const Font* TextFont() const { return font.get(); }

    // The font the host gave, else the font of the scene's content (loaded there once).
    void ChooseFont(const Scene* scene) {
        Content* content = scene ? scene->runtime().services().content : nullptr;
        if (fontChosen || !content) return;
        fontChosen = true;
        font = content->font();
        layouts.clear();
    }

    const GpuMesh& Mesh(const MeshParams& params) {
        auto it = meshes.find(params);
        if (it != meshes.end()) return it->second;
        const MeshData data = BuildMesh(params);
        GpuMesh m;
        SetUpMeshVertexArray(m, instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.doubleSided = data.doubleSided;
        m.centre = (data.boundsMin + data.boundsMax) * 0.5f;
        m.radius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
        m.params = params;
        return meshes.emplace(params, m).first->second;
    }

    // The drawings of the scene's content (read there once); none without content.
    void LoadContentDrawings(const Scene* scene) {
        if (!drawingsFromContent || !scene) return;
        Content* content = scene->runtime().services().content;
        if (contentLoaded && content == loadedContent) return;
        contentLoaded = true;
        loadedContent = content;
        drawings.Release();
        drawings.library = content ? content->drawings() : nullptr;
        if (!drawings.library) drawings.library = std::make_shared<DrawingLibrary>();
        if (font) drawings.library->SetFont(font);
        drawings.library->SetCacheFolder(drawingCacheFolder);
    }

    // The texture of a drawing, to be given its size with Want before the frame draws.
    // nullptr for a name the library does not have (logged once).
    GpuTexture* Texture(TextureCache& cache, const std::string& name) {
        if (name.empty() || !cache.library) return nullptr;
        if (cache.version != cache.library->version()) {
            cache.Release();
            cache.version = cache.library->version();
        }
        auto [it, added] = cache.textures.try_emplace(name);
        GpuTexture& texture = it->second;
        if (added)
            if (const DrawingInfo* info = cache.library->FindOrReport(name)) {
                texture.info = *info;
                glGenTextures(1, &texture.id);
            }
        return texture.id ? &texture : nullptr;
    }

    // The frame shows the drawing at `fraction` of its own pixels (the most of both ways).
    static void Want(TextureCache& cache, GpuTexture& texture, float fraction) {
        const glm::ivec2 size = PixelsFor(texture.info.pixels, fraction);
        if (size.x <= texture.pixels.x && size.y <= texture.pixels.y) return;
        if (texture.wanted == glm::ivec2(0)) cache.pending.push_back(&texture);
        texture.wanted = glm::max(texture.wanted, glm::max(size, texture.pixels));
    }

    // Rasterises what the frame asked for and uploads it with its mipmaps, a batch of about
    // kBatchPixels at a time, each batch's CPU images gone before the next is made: a first
    // start's title picture, plate and buttons at full size are never all in memory at once
    // (small drawings still share a batch, and so the cores).
    static constexpr long kBatchPixels = 512L * 512L;

    void MakePendingTextures(TextureCache& cache, bool quickFrame = false) {
        if (cache.pending.empty()) return;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        std::vector<DrawingLibrary::RenderRequest> requests;
        for (std::size_t first = 0; first < cache.pending.size();) {
            requests.clear();
            long batchPixels = 0;
            std::size_t end = first;
            for (; end < cache.pending.size() && (end == first || batchPixels < kBatchPixels); ++end) {
                const GpuTexture* texture = cache.pending[end];
                DrawingLibrary::RenderRequest request{texture->info.name, texture->wanted};
                // A quarter of each side is a sixteenth of the work: the next frame wants the
                // whole size again, and draws it properly.
                if (quickFrame && texture->pixels == glm::ivec2(0))
                    request.preview = glm::max(texture->wanted / 4, glm::ivec2(1));
                const glm::ivec2 made = request.preview.x > 0 ? request.preview : request.pixels;
                batchPixels += static_cast<long>(made.x) * made.y;
                requests.push_back(std::move(request));
            }
            UploadBatch(cache, first, cache.library->RenderMany(requests));
            first = end;
        }
        cache.pending.clear();
    }

    void UploadBatch(TextureCache& cache, std::size_t first, std::vector<std::optional<Bitmap>> bitmaps) {
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            GpuTexture& texture = *cache.pending[first + i];
            // The library knew the name a moment ago, so this always holds a picture; a
            // white pixel keeps the texture complete should it ever not.
            const Bitmap bitmap = bitmaps[i] ? std::move(*bitmaps[i]) : WhitePixel();
            bitmaps[i].reset();
            texture.opaque = true;
            for (std::size_t p = 3; p < bitmap.pixels.size(); p += 4)
                if (bitmap.pixels[p] != 255) {
                    texture.opaque = false;
                    break;
                }
            glBindTexture(GL_TEXTURE_2D, texture.id);
            UploadWithMipmaps(bitmap);
            cache.pixels += static_cast<long>(bitmap.width) * bitmap.height -
                            static_cast<long>(texture.pixels.x) * texture.pixels.y;
            texture.pixels = {bitmap.width, bitmap.height};
            texture.wanted = glm::ivec2(0);
        }
    }

    // The bound texture's image and every level below it, each level made from the one
    // above and dropped once the next is made (never the whole chain in memory at once).
    static void UploadWithMipmaps(const Bitmap& bitmap) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bitmap.pixels.data());
        Bitmap smaller;
        for (GLint level = 1;; ++level) {
            const Bitmap& above = level == 1 ? bitmap : smaller;
            if (above.empty() || (above.width <= 1 && above.height <= 1)) break;
            Bitmap next = HalveBitmap(above);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, next.width, next.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         next.pixels.data());
            smaller = std::move(next);
        }
    }

    static Bitmap WhitePixel() {
        Bitmap white(1, 1);
        std::fill(white.pixels.begin(), white.pixels.end(), std::uint8_t{255});
        return white;
    }

    void UploadAtlas() {
        const Bitmap& bitmap = atlas.bitmap();
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (atlasTextureSize != glm::ivec2(bitmap.width, bitmap.height)) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         bitmap.pixels.data());
            atlasTextureSize = {bitmap.width, bitmap.height};
        } else if (atlas.dirty()) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyTop(), bitmap.width, atlas.dirtyBottom() - atlas.dirtyTop(),
                            GL_RGBA, GL_UNSIGNED_BYTE, bitmap.At(0, atlas.dirtyTop()));
        }
        atlas.MarkClean();
    }
};

}  // namespace

struct Renderer::State : RendererState {};

Renderer::Renderer() : state_(std::make_unique<State>()) {}
Renderer::~Renderer() = default;

bool Renderer::Initialise(std::string& error) {
    State& s = *state_;
    if (s.ready) return true;
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        error = "no OpenGL ES context is current";
        return false;
    }
    for (bool textured : {true, false})
        for (int variant = 0; variant <= kLightVariantCount; ++variant) {
            auto program = std::make_unique<MeshProgram>();
            program->unlit = variant == kLightVariantCount;
            program->lights = program->unlit ? 0 : kLightVariants[variant];
            program->textured = textured;
            s.meshPrograms.push_back(std::move(program));
        }
    // One variant now, so that a shader this GL will not take is reported here; the
    // others share its source.
    if (!s.meshPrograms.front()->Build(error)) return false;
    if (!s.uiProgram.Build(kUiVertex, kUiFragment, "UI", error)) return false;
    s.uiScreen = s.uiProgram.Uniform("uScreen");
    s.uiTexture = s.uiProgram.Uniform("uTexture");

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glGenerateMipmap(GL_TEXTURE_2D);
    glGenTextures(1, &s.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    glGenSamplers(1, &s.repeatSampler);
    glSamplerParameteri(s.repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s.repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s.repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(s.repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Floors and walls are seen at a slant: anisotropic filtering keeps their patterns
    // sharp where the extension exists (most GPUs and browsers). Software rasterisers
    // (llvmpipe, SwiftShader) pay for it with half their frame time, so they go without.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string_view name = rendererName ? rendererName : "";
    const bool software = name.find("llvmpipe") != std::string_view::npos ||
                          name.find("softpipe") != std::string_view::npos ||
                          name.find("SwiftShader") != std::string_view::npos;
    s.flushWhileDrawing = name.find("llvmpipe") != std::string_view::npos;
    if (!software && extensions &&
        std::string_view(extensions).find("GL_EXT_texture_filter_anisotropic") != std::string_view::npos)
        glSamplerParameterf(s.repeatSampler, kTextureMaxAnisotropy, 4.0f);
    glGenSamplers(1, &s.clampSampler);
    glSamplerParameteri(s.clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s.clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s.clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(s.clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Glyphs are drawn at the size they were rasterised: no mipmaps.
    glGenSamplers(1, &s.atlasSampler);
    glSamplerParameteri(s.atlasSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(s.atlasSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s.atlasSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(s.atlasSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenBuffers(1, &s.instances);
    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVertices);
    glGenBuffers(1, &s.uiIndices);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.uiIndices);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    s.adDrawings.library = std::make_shared<DrawingLibrary>();
    s.adDrawings.library->LoadText(kAdDrawings, "the ads overlay's drawings");
    s.ready = true;
    return true;
}

void Renderer::SetAdsOverlay(std::function<AdsOverlay()> overlay, float pointsToReference) {
    state_->adsOverlay = std::move(overlay);
    state_->pointsToReference = pointsToReference;
}

void Renderer::SetDrawingLibrary(std::shared_ptr<DrawingLibrary> library) {
    State& s = *state_;
    s.drawings.Release();
    s.drawings.version = -1;
    s.drawings.library = std::move(library);
    s.drawingsFromContent = s.drawings.library == nullptr;
    s.contentLoaded = false;
}

void Renderer::SetDrawingCacheFolder(std::string folder) {
    State& s = *state_;
    s.drawingCacheFolder = std::move(folder);
    if (s.drawingsFromContent && s.drawings.library) s.drawings.library->SetCacheFolder(s.drawingCacheFolder);
}

void Renderer::SetFont(std::shared_ptr<const Font> font) {
    State& s = *state_;
    s.font = std::move(font);
    s.fontChosen = s.font != nullptr;
    s.layouts.clear();
    if (s.drawings.library && s.font) s.drawings.library->SetFont(s.font);
}

namespace {

// The pieces of one frame, with the state they share.
class FrameDrawer {
public:
    FrameDrawer(RendererState& state, RenderStats& stats, glm::ivec2 framebuffer)
        : s_(state), stats_(stats), framebuffer_(framebuffer), viewport_(Viewport::Fit(glm::vec2(framebuffer))) {
        // The lists are the renderer's, kept between frames: nothing of the last frame's
        // (whose scene may be gone) may be drawn in this one.
        items_.clear();
        draws_.clear();
        s_.cutMeshesUsed = 0;
        // The game's rectangle in whole pixels, so the 3D view and the UI share its edges.
        gameMin_ = glm::ivec2(glm::round(viewport_.offset));
        gameSize_ = glm::max(glm::ivec2(glm::round(viewport_.size())), glm::ivec2(1));
        // The room fills the screen's width: on a screen wider than the game its view goes on
        // at the sides (the camera keeps its vertical field, see Camera::FieldOfViewFor).
        roomMin_ = {0, gameMin_.y};
        roomSize_ = {glm::max(framebuffer_.x, 1), gameSize_.y};
        if (s_.flushWhileDrawing) {
            GLint samples = 0;
            glGetIntegerv(GL_SAMPLES, &samples);
            flush_ = samples <= 1;
        }
    }

    void Clear(const Scene* scene) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, framebuffer_.x, framebuffer_.y);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glm::vec4 background(0.0f, 0.0f, 0.0f, 1.0f);
        if (scene) {
            // The safe area is the runtime's; the framebuffer has the screen's shape.
            viewport_.safe = scene->runtime().screen().safe;
            camera_ = Camera::Active(*scene);
            const Camera* shown = camera_;
            if (!shown)  // a scene of UI only still has its camera's background
                for (Camera* c : scene->FindObjectsOfType<Camera>())
                    if (!shown || c->depth > shown->depth) shown = c;
            if (shown) background = shown->backgroundColor;
        }
        // Bars past the game's rectangle take the scene's own colour, not black.
        glClearColor(background.x, background.y, background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // What the room will draw, and the textures it needs (made before anything draws).
    void CollectRoom(const Scene& scene) {
        items_.clear();
        if (!camera_) return;
        const float aspect = static_cast<float>(roomSize_.x) / static_cast<float>(roomSize_.y);
        const glm::mat4 viewProjection = camera_->ProjectionMatrix(aspect) * camera_->DrawnViewMatrix();
        const glm::vec3 eye = camera_->DrawnPosition();
        frame_.viewProjection = viewProjection;
        frame_.eye = eye;
        const std::vector<Environment*> environments = scene.FindObjectsOfType<Environment>();
        const Environment fallback;
        const Environment& env = environments.empty() ? fallback : *environments.front();
        frame_.ambientSky = ToLinear(env.ambientColor);
        frame_.ambientGround = ToLinear(env.GroundColor());
        frame_.fogColor = ToLinear(env.fogColor);
        frame_.fogRange = {env.fogStart, env.HasFog() ? env.fogEnd : env.fogStart};

        const DirectionalLight* sun = nullptr;
        float sunStrength = 0.0f;
        for (DirectionalLight* light : scene.FindObjectsOfType<DirectionalLight>()) {
            const float strength =
                light->intensity * glm::max(light->color.x, glm::max(light->color.y, light->color.z));
            if (!sun || strength > sunStrength) sun = light, sunStrength = strength;
        }
        frame_.sunDirection = sun ? glm::normalize(sun->transform().forward()) : glm::vec3(0.0f, -1.0f, 0.0f);
        frame_.sunColor = sun ? ToLinear(sun->color) * sun->intensity : glm::vec3(0.0f);
        prepared_.assign(s_.meshPrograms.size(), false);
        uploaded_.assign(s_.meshPrograms.size(), LightSet{});

        s_.pointLights.clear();
        for (PointLight* light : scene.FindObjectsOfType<PointLight>()) {
            if (light->intensity <= 0.0f || light->range <= 0.0f) continue;
            const glm::vec3 color = ToLinear(light->color) * light->intensity;
            s_.pointLights.push_back(
                {light->transform().position(), light->range, color, glm::max(color.x, glm::max(color.y, color.z))});
        }

        frustum_ = Frustum(viewProjection);
        const Frustum& frustum = frustum_;
        const float tanHalfFov = std::tan(glm::radians(camera_->FieldOfViewFor(aspect)) * 0.5f);
        const float pixelsPerHalfHeight = static_cast<float>(roomSize_.y) * 0.5f;
        for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
            if (!r->enabled || r->color.w <= 0.0f) continue;
            const glm::mat4 model = r->transform().DrawnToWorld();
            MeshParams params = CacheKey(r->Params());
            const glm::vec3 centre(model[3]);
            const float distance = glm::distance(eye, centre);
            const float scale = MaxAxisScale(model);
            if (params.segments > 0) {
                const float radius = 0.5f * glm::max(params.size.x, glm::max(params.size.y, params.size.z)) * scale;
                // Closer than its own size it may fill the view: as many as it allows.
                const float pixelsPerUnit =
                    distance > radius ? scale / (distance * tanHalfFov) * pixelsPerHalfHeight : 1e6f;
                params.segments = RoundSegments(r->Params(), pixelsPerUnit);
            }
            const GpuMesh& mesh = s_.Mesh(params);
            const glm::vec4 sphere = BoundingSphere(model, mesh);
            Item item{r, &mesh, nullptr, model, sphere, distance};
            if (!InView(frustum, sphere)) continue;
            // Only what is in view is rasterised (a room holds many close-ups' art), at
            // about the most texels its nearest point shows per pixel: one repeat of the
            // texture spans at most the object's largest side over its tiling.
            if (GpuTexture* texture = s_.Texture(s_.drawings, r->texture)) {
                const float nearest = glm::max(glm::distance(eye, glm::vec3(sphere)) - sphere.w, camera_->nearClipPlane);
                const float repeat = glm::max(r->size.x, glm::max(r->size.y, r->size.z)) * scale /
                                     glm::max(glm::min(r->tiling.x, r->tiling.y), 1e-3f);
                const float shown = repeat / (nearest * tanHalfFov) * pixelsPerHalfHeight;
                const glm::ivec2 pixels = texture->info.pixels;
                RendererState::Want(s_.drawings, *texture, shown / static_cast<float>(glm::max(pixels.x, pixels.y)));
                item.texture = texture;
            }
            items_.push_back(item);
        }
    }

    void DrawRoom() {
        if (!camera_) return;
        glViewport(roomMin_.x, framebuffer_.y - roomMin_.y - roomSize_.y, roomSize_.x, roomSize_.y);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, s_.repeatSampler);
        const Frustum& frustum = frustum_;
        std::vector<Item>& opaque = s_.opaque;
        std::vector<Item>& transparent = s_.transparent;
        opaque.clear();
        transparent.clear();
        for (const Item& item : items_) {
            const bool seeThrough = item.renderer->color.w < 0.999f || (item.texture && !item.texture->opaque);
            (seeThrough ? transparent : opaque).push_back(item);
        }
        // Far to near for the see-through ones, so they blend right. The opaque ones are put
        // in their order (runs of one state, nearest first) by Submit.
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Item& a, const Item& b) { return a.depth > b.depth; });

        for (const Item& item : opaque) DrawItem(item, frustum);
        Submit(true);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : transparent) DrawItem(item, frustum);
        Submit(false);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glBindSampler(0, 0);
        glBindVertexArray(0);
    }

    void CollectUiAndAds(const Scene* scene) {
        s_.quads.clear();
        if (scene) {
            // Emptying a full glyph atlas moves glyphs already placed this frame: lay the
            // frame out once more (it happens only when the atlas is at its largest).
            for (int attempt = 0; attempt < 2; ++attempt) {
                const int clears = s_.atlas.clears();
                s_.quads.clear();
                CollectUi(*scene);
                if (s_.atlas.clears() == clears) break;
            }
            for (auto it = s_.layouts.begin(); it != s_.layouts.end();) {
                if (!it->second.used)
                    it = s_.layouts.erase(it);
                else
                    (it++)->second.used = false;
            }
        }
        CollectAds();
    }

    void DrawUi() {
        if (s_.quads.empty()) return;
        s_.UploadAtlas();
        Flush();
    }

private:
    using Draw = MeshDraw;
    using Item = RoomItem;
    using Run = DrawRun;

    // Switches to a variant of the mesh program, giving it the frame's uniforms the first
    // time it is used in the frame.
    // nullptr when the variant does not build (reported once).
    MeshProgram* UseProgram(std::size_t index) {
        MeshProgram& p = *s_.meshPrograms[index];
        if (!p.built) {
            if (p.failed) return nullptr;
            std::string error;
            if (!p.Build(error)) {
                Log::ErrorF("Renderer: meshes lit by {} point lights are not drawn: {}", p.lights, error);
                return nullptr;
            }
        }
        if (current_ != &p) {
            glUseProgram(p.program.id());
            current_ = &p;
        }
        if (prepared_[index]) return &p;
        prepared_[index] = true;
        const MeshUniforms& u = p.u;
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(frame_.eye));
        glUniform1i(u.texture, 0);
        glUniform3fv(u.ambientSky, 1, glm::value_ptr(frame_.ambientSky));
        glUniform3fv(u.ambientGround, 1, glm::value_ptr(frame_.ambientGround));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(frame_.fogColor));
        glUniform2fv(u.fogRange, 1, glm::value_ptr(frame_.fogRange));
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(frame_.sunDirection));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(frame_.sunColor));
        return &p;
    }

    // A lit floor or wall is larger than a light's reach: drawn whole, every pixel of it
    // would pay for every light that reaches any part of it. Drawn in pieces about a
    // light's range across, each piece pays only for the lights near it.
    void DrawItem(const Item& item, const Frustum& frustum) {
        const MeshRenderer& r = *item.renderer;
        const bool flat = r.shape == MeshShape::Plane || r.shape == MeshShape::Quad;
        glm::ivec2 pieces(1);
        glm::vec2 extent(0.0f);
        bool lightsChosen = false;  // chosen_ holds the lights of the whole mesh
        if (flat && !r.unlit && !s_.pointLights.empty()) {
            ChooseLights(item.sphere);
            lightsChosen = true;
            float reach = 1e30f;
            for (int light : chosen_) reach = std::min(reach, s_.pointLights[light].range);
            const glm::vec3 across = r.shape == MeshShape::Plane ? glm::vec3(item.model[2]) : glm::vec3(item.model[1]);
            extent = glm::vec2(glm::length(glm::vec3(item.model[0])) * r.size.x,
                               glm::length(across) * (r.shape == MeshShape::Plane ? r.size.z : r.size.y));
            if (!chosen_.empty())
                pieces = glm::clamp(glm::ivec2(glm::ceil(extent / reach)), glm::ivec2(1), glm::ivec2(8));
        }
        ++stats_.meshesDrawn;
        if (pieces == glm::ivec2(1)) {
            DrawMesh(r, *item.mesh, item.texture, item.model, item.model, {1.0f, 1.0f, 0.0f, 0.0f}, item.sphere,
                     lightsChosen);
            return;
        }
        const glm::vec2 step = 1.0f / glm::vec2(pieces);
        for (int j = 0; j < pieces.y; ++j)
            for (int i = 0; i < pieces.x; ++i) {
                // The piece's centre and size in the mesh's own space; texture rows run
                // from the far edge (plane) or the top (quad), as BuildMesh lays them.
                const float u = (static_cast<float>(i) + 0.5f) * step.x - 0.5f;
                const float v = 0.5f - (static_cast<float>(j) + 0.5f) * step.y;
                const bool plane = r.shape == MeshShape::Plane;
                const glm::vec3 centre =
                    plane ? glm::vec3(u * r.size.x, 0.0f, v * r.size.z) : glm::vec3(u * r.size.x, v * r.size.y, 0.0f);
                const glm::vec3 scale = plane ? glm::vec3(step.x, 1.0f, step.y) : glm::vec3(step.x, step.y, 1.0f);
                glm::mat4 piece = glm::translate(item.model, centre);
                piece = glm::scale(piece, scale);
                const glm::vec4 sphere(glm::vec3(piece[3]), 0.5f * glm::length(extent * step));
                if (!InView(frustum, sphere)) continue;
                DrawMesh(r, *item.mesh, item.texture, piece, item.model,
                         {step.x, step.y, static_cast<float>(i) * step.x, static_cast<float>(j) * step.y}, sphere,
                         false);
            }
    }

    // model places the triangles; surface (the whole object's placement) orients their
    // normals; uv picks the part of the texture (scale, offset) before the mesh's tiling;
    // the lights are those reaching the sphere around what is drawn (already in chosen_
    // when lightsChosen). Queued for Submit.
    void DrawMesh(const MeshRenderer& r, const GpuMesh& mesh, const GpuTexture* texture, const glm::mat4& model,
                  const glm::mat4& surface, glm::vec4 uv, glm::vec4 sphere, bool lightsChosen) {
        const glm::mat3 linear(surface);
        const float det = glm::determinant(linear);
        if (std::abs(det) < 1e-12f) return;
        Draw draw;
        draw.mesh = &mesh;
        draw.texture = texture && texture->id ? texture->id : s_.whiteTexture;
        draw.variant = kLightVariantCount;  // unlit
        if (!r.unlit) {
            if (!lightsChosen) ChooseLights(sphere);
            draw.variant = 0;
            while (kLightVariants[draw.variant] < static_cast<int>(chosen_.size())) ++draw.variant;
            draw.lights.count = static_cast<int>(chosen_.size());
            std::copy(chosen_.begin(), chosen_.end(), draw.lights.lights.begin());
        }
        if (draw.texture == s_.whiteTexture) draw.variant += kLightVariantCount + 1;
        // A mirrored object (negative scale) turns its triangles round.
        draw.mirrored = det < 0.0f;
        draw.depth = glm::distance(frame_.eye, glm::vec3(sphere));
        draw.instance.model = model;
        draw.instance.normalMatrix = glm::transpose(glm::inverse(linear));
        draw.instance.color = r.color;
        draw.instance.uvTransform = glm::vec4(glm::vec2(uv) * r.tiling, glm::vec2(uv.z, uv.w) * r.tiling);
        draw.instance.material = {r.specular, glm::max(r.shininess, 1.0f)};
        if (!CutAtEyePlane(draw, sphere)) return;
        draws_.push_back(draw);
    }

    // A draw whose sphere reaches the eye plane is drawn from its triangles cut there, in
    // world space (see kEyePlaneCut); false when nothing of it is left in front.
    bool CutAtEyePlane(Draw& draw, glm::vec4 sphere) {
        const glm::mat4& vp = frame_.viewProjection;
        const glm::vec4 wRow(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
        const float wMin = kEyePlaneCut * camera_->nearClipPlane;
        const float reach = sphere.w * glm::length(glm::vec3(wRow));
        const float wCentre = glm::dot(wRow, glm::vec4(glm::vec3(sphere), 1.0f));
        if (wCentre - reach >= wMin) return true;
        if (wCentre + reach < wMin) return false;
        const GpuMesh& shape = *draw.mesh;
        auto triangles = s_.meshTriangles.find(shape.params);
        if (triangles == s_.meshTriangles.end())
            triangles = s_.meshTriangles.emplace(shape.params, BuildMesh(shape.params)).first;
        ClipToEyeSide(triangles->second, draw.instance.model, draw.instance.normalMatrix, wRow, wMin, s_.cutVertices,
                      s_.cutIndices);
        if (s_.cutIndices.empty()) return false;
        if (s_.cutMeshesUsed == s_.cutMeshes.size()) {
            auto added = std::make_unique<GpuMesh>();
            SetUpMeshVertexArray(*added, s_.instances);
            glBindVertexArray(0);
            s_.cutMeshes.push_back(std::move(added));
        }
        GpuMesh& cut = *s_.cutMeshes[s_.cutMeshesUsed++];
        glBindVertexArray(cut.vao);
        glBindBuffer(GL_ARRAY_BUFFER, cut.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_.cutVertices.size() * sizeof(MeshVertex)),
                     s_.cutVertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_.cutIndices.size() * sizeof(std::uint32_t)),
                     s_.cutIndices.data(), GL_STREAM_DRAW);
        glBindVertexArray(0);
        cut.indexCount = static_cast<GLsizei>(s_.cutIndices.size());
        cut.doubleSided = shape.doubleSided;
        cut.params = shape.params;
        // Already in the world; the winding stays the placed triangles' own (mirrored or not).
        draw.mesh = &cut;
        draw.instance.model = glm::mat4(1.0f);
        draw.instance.normalMatrix = glm::mat3(1.0f);
        ++stats_.cutMeshes;
        return true;
    }

    // Draws the queued meshes, one instanced call for each run of them that shares a
    // program, lights, texture, shape and winding. byState: the order may change to make
    // the runs longer (opaque meshes); the runs of each program are then drawn nearest
    // first, each near to far within, so that much of what lies behind fails the depth test
    // before it is shaded. Programs stay together: on llvmpipe a switch costs the submitting
    // thread, which bounds the frame, more than a stricter order saves the rasteriser.
    void Submit(bool byState) {
        std::vector<Draw>& draws = draws_;
        if (draws.empty()) return;
        runs_.clear();
        if (byState)
            std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.Before(b); });
        for (std::size_t first = 0, end = 0; first < draws.size(); first = end) {
            end = first + 1;
            while (end < draws.size() && draws[end].SameState(draws[first])) ++end;
            runs_.push_back({draws[first].depth, first, end});
        }
        if (byState)
            std::stable_sort(runs_.begin(), runs_.end(), [&](const Run& a, const Run& b) {
                return std::tie(draws[a.first].variant, a.depth) < std::tie(draws[b.first].variant, b.depth);
            });
        s_.instanceData.clear();
        s_.instanceData.reserve(draws.size());
        for (const Run& run : runs_)
            for (std::size_t i = run.first; i < run.end; ++i) s_.instanceData.push_back(draws[i].instance);
        glBindBuffer(GL_ARRAY_BUFFER, s_.instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s_.instanceData.size() * sizeof(MeshInstance)),
                     s_.instanceData.data(), GL_STREAM_DRAW);
        std::size_t at = 0;
        for (const Run& run : runs_) {
            const std::size_t first = at, end = at + (run.end - run.first);
            at = end;
            const Draw& d = draws[run.first];
            MeshProgram* program = UseProgram(d.variant);
            if (!program) continue;
            MeshProgram& p = *program;
            const MeshUniforms& u = p.u;
            if (p.lights > 0 && uploaded_[d.variant] != d.lights) {
                uploaded_[d.variant] = d.lights;
                glm::vec4 positions[Renderer::kMaxPointLights];
                glm::vec3 colors[Renderer::kMaxPointLights];
                for (int k = 0; k < p.lights; ++k) {
                    if (k < d.lights.count) {
                        const PointLightData& light = s_.pointLights[d.lights.lights[k]];
                        positions[k] = glm::vec4(light.position, 1.0f / (light.range * light.range));
                        colors[k] = light.color;
                    } else {
                        positions[k] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
                        colors[k] = glm::vec3(0.0f);
                    }
                }
                glUniform4fv(u.pointPositionRange, p.lights, glm::value_ptr(positions[0]));
                glUniform3fv(u.pointColor, p.lights, glm::value_ptr(colors[0]));
            }
            if (d.texture != boundTexture_) {
                glBindTexture(GL_TEXTURE_2D, d.texture);
                boundTexture_ = d.texture;
            }
            if (d.mesh->doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glFrontFace(d.mirrored ? GL_CW : GL_CCW);
            }
            glBindVertexArray(d.mesh->vao);
            glBindBuffer(GL_ARRAY_BUFFER, s_.instances);
            PointInstanceAttributes(first);
            const auto count = static_cast<GLsizei>(end - first);
            glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
            if (++stats_.drawCalls % kPipelinedDraws == 0 && flush_) glFlush();
            stats_.triangles += d.mesh->indexCount / 3 * count;
        }
        draws.clear();
    }

    static bool InView(const Frustum& frustum, const glm::vec4& sphere) {
        return frustum.Touches(glm::vec3(sphere), sphere.w);
    }

    // Where a mesh is (a sphere around it), for choosing its lights.
    static glm::vec4 BoundingSphere(const glm::mat4& model, const GpuMesh& mesh) {
        const float scale = MaxAxisScale(model);
        return glm::vec4(glm::vec3(model * glm::vec4(mesh.centre, 1.0f)), mesh.radius * scale);
    }

    // The point lights that reach a sphere (into chosen_), strongest first when there are
    // too many.
    void ChooseLights(glm::vec4 sphere) {
        const glm::vec3 centre(sphere);
        const float radius = sphere.w;
        chosen_.clear();
        for (std::size_t i = 0; i < s_.pointLights.size(); ++i) {
            const PointLightData& light = s_.pointLights[i];
            if (glm::distance(light.position, centre) < light.range + radius) chosen_.push_back(static_cast<int>(i));
        }
        if (static_cast<int>(chosen_.size()) > Renderer::kMaxPointLights) {
            std::stable_sort(chosen_.begin(), chosen_.end(), [&](int a, int b) {
                auto weight = [&](int i) {
                    const PointLightData& l = s_.pointLights[i];
                    return l.strength / (1.0f + glm::distance(l.position, centre));
                };
                return weight(a) > weight(b);
            });
            chosen_.resize(Renderer::kMaxPointLights);
        }
    }

    glm::vec2 ToScreen(const Canvas& canvas, glm::vec2 canvasPoint) const {
        return viewport_.ReferenceToScreen(CanvasToReference(canvas, canvasPoint));
    }

    void CollectUi(const Scene& scene) {
        ForEachGraphicInDrawOrder(scene, [&](Graphic& graphic, const UiRect& rect, Canvas& canvas) {
            if (graphic.color.w <= 0.0f) return;
            const glm::vec2 a = ToScreen(canvas, rect.min), b = ToScreen(canvas, rect.max);
            const glm::vec2 min = glm::min(a, b), max = glm::max(a, b);
            // Canvas units -> screen pixels.
            const float unit = viewport_.scale / canvas.UnitsPerReference();
            if (auto* image = dynamic_cast<Image*>(&graphic))
                AddImage(*image, min, max, unit);
            else if (auto* text = dynamic_cast<Text*>(&graphic))
                AddText(*text, min, max, unit);
        });
    }

    void AddImage(const Image& image, glm::vec2 min, glm::vec2 max, float unit) {
        const glm::vec4 color = Premultiplied(image.color);
        if (image.sprite.starts_with(kPictureSpritePrefix)) {
            AddPicture(image.sprite, min, max, color);
            return;
        }
        if (image.extend && max.x > min.x && max.y > min.y) {
            AddExtended(image.sprite, min, max, color);
            return;
        }
        AddSprite(s_.drawings, image.sprite, min, max, color, unit);
    }

    // The drawing over the whole screen, in its place over [min, max]: past its edges its
    // border pixels continue (the sampler clamps).
    void AddExtended(const std::string& name, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
        const glm::vec2 screenMax(framebuffer_);
        GpuTexture* texture = s_.Texture(s_.drawings, name);
        if (!texture) {
            s_.quads.push_back({s_.whiteTexture, {0.0f, 0.0f}, screenMax, {0.5f, 0.5f}, {0.5f, 0.5f}, color});
            return;
        }
        const glm::vec2 size = max - min;
        RendererState::Want(s_.drawings, *texture,
                            glm::max(size.x / static_cast<float>(texture->info.pixels.x),
                                     size.y / static_cast<float>(texture->info.pixels.y)));
        s_.quads.push_back({texture->id, {0.0f, 0.0f}, screenMax, -min / size, (screenMax - min) / size, color});
    }

    // A drawing stretched over the rect; one with nine-slice borders keeps its corners at
    // their size (one drawing unit = one canvas unit) and stretches the middle.
    void AddSprite(TextureCache& cache, const std::string& name, glm::vec2 min, glm::vec2 max, glm::vec4 color,
                   float unit) {
        GpuTexture* texture = s_.Texture(cache, name);
        if (!texture) {
            s_.quads.push_back({s_.whiteTexture, min, max, {0.5f, 0.5f}, {0.5f, 0.5f}, color});
            return;
        }
        // The pixels it takes on screen; for a nine-sliced one, its corners' (the middle only
        // stretches).
        const glm::vec2 shown = texture->info.HasSlice() ? texture->info.size * unit : glm::abs(max - min);
        const glm::vec2 fraction = shown / glm::vec2(texture->info.pixels);
        RendererState::Want(cache, *texture, glm::max(fraction.x, fraction.y));
        if (!texture->info.HasSlice()) {
            s_.quads.push_back({texture->id, min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, color});
            return;
        }
        const glm::vec4 slice = texture->info.slice;
        const glm::vec2 units = texture->info.size;
        glm::vec2 lead = glm::vec2(slice.x, slice.y) * unit, trail = glm::vec2(slice.z, slice.w) * unit;
        const glm::vec2 size = max - min;
        for (int axis = 0; axis < 2; ++axis) {
            const float borders = lead[axis] + trail[axis];
            if (borders > size[axis] && borders > 0.0f) {
                lead[axis] *= size[axis] / borders;
                trail[axis] *= size[axis] / borders;
            }
        }
        const float xs[4] = {min.x, min.x + lead.x, max.x - trail.x, max.x};
        const float ys[4] = {min.y, min.y + lead.y, max.y - trail.y, max.y};
        const float us[4] = {0.0f, slice.x / units.x, 1.0f - slice.z / units.x, 1.0f};
        const float vs[4] = {0.0f, slice.y / units.y, 1.0f - slice.w / units.y, 1.0f};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                s_.quads.push_back({texture->id,
                                    {xs[i], ys[j]},
                                    {xs[i + 1], ys[j + 1]},
                                    {us[i], vs[j]},
                                    {us[i + 1], vs[j + 1]},
                                    color});
            }
    }

    // A picture stretched over the rect; nothing while none is put under its name.
    void AddPicture(const std::string& name, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
        const std::optional<Picture> picture = FindPicture(name);
        const auto found = s_.pictures.find(name);
        if (!picture || !picture->bitmap || picture->bitmap->empty()) {
            if (found != s_.pictures.end()) {
                glDeleteTextures(1, &found->second.id);
                s_.pictures.erase(found);
            }
            return;
        }
        RendererState::GpuPicture& gpu = s_.pictures[name];
        if (!gpu.id) glGenTextures(1, &gpu.id);
        if (gpu.version != picture->version) {
            Bitmap bitmap = *picture->bitmap;
            Premultiply(bitmap);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            RendererState::UploadWithMipmaps(bitmap);
            gpu.version = picture->version;
        }
        s_.quads.push_back({gpu.id, min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, color});
    }

    const TextLayout* Layout(const Text* key, const std::string& text, int pixelSize, glm::vec2 box, TextAnchor anchor,
                             const Font& font) {
        CachedLayout& cached = s_.layouts[key];
        cached.used = true;
        if (cached.text != text || cached.pixelSize != pixelSize || cached.box != box || cached.anchor != anchor ||
            cached.fontId != font.id() || cached.layout.lines.empty()) {
            cached.text = text;
            cached.pixelSize = pixelSize;
            cached.box = box;
            cached.anchor = anchor;
            cached.fontId = font.id();
            TextStyle style;
            style.size = static_cast<float>(pixelSize);
            style.anchor = anchor;
            cached.layout = LayoutText(font, text, box, style);
        }
        return &cached.layout;
    }

    void AddText(const Text& text, glm::vec2 min, glm::vec2 max, float unit) {
        if (text.text.empty()) return;
        const Font* font = s_.TextFont();
        if (!font) return;
        const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * unit)));
        const TextLayout* layout = Layout(&text, text.text, pixelSize, max - min, text.alignment, *font);
        AddGlyphs(*layout, *font, pixelSize, min, Premultiplied(text.color));
    }

    void AddGlyphs(const TextLayout& layout, const Font& font, int pixelSize, glm::vec2 origin, glm::vec4 color) {
        // Glyphs sit on whole pixels: rasterised for the pen on a pixel corner, they stay crisp.
        const glm::vec2 base = glm::round(origin);
        for (const PlacedGlyph& g : layout.glyphs) {
            const GlyphAtlas::Slot* slot = s_.atlas.Get(font, g.glyph, pixelSize);
            if (!slot || slot->size.x == 0) continue;
            const glm::vec2 p0 = base + glm::round(g.pen) + glm::vec2(slot->offset);
            UiQuad quad{s_.atlasTexture,
                        p0,
                        p0 + glm::vec2(slot->size),
                        glm::vec2(slot->origin),
                        glm::vec2(slot->origin + slot->size),
                        color,
                        true};
            s_.quads.push_back(quad);
        }
    }

    void AddLabel(const std::string& text, glm::vec2 min, glm::vec2 max, float pixels, glm::vec4 color,
                  TextAnchor anchor = TextAnchor::MiddleCenter) {
        const Font* font = s_.TextFont();
        if (!font) return;
        const int pixelSize = std::max(1, static_cast<int>(std::lround(pixels)));
        TextStyle style;
        style.size = static_cast<float>(pixelSize);
        style.anchor = anchor;
        AddGlyphs(LayoutText(*font, text, max - min, style), *font, pixelSize, min, Premultiplied(color));
    }

    void CollectAds() {
        if (!s_.adsOverlay) return;
        const AdsOverlay overlay = s_.adsOverlay();
        const float toReference = s_.pointsToReference;
        auto screenRect = [&](const AdRect& r, glm::vec2& min, glm::vec2& max) {
            // Points start at the safe area's top-left, as an ads SDK places its views.
            const glm::vec2 origin(viewport_.safe.left, viewport_.safe.top);
            min = viewport_.ReferenceToScreen(glm::vec2(r.x, r.y) * toReference + origin);
            max = viewport_.ReferenceToScreen(glm::vec2(r.x + r.width, r.y + r.height) * toReference + origin);
        };
        const float unit = viewport_.scale * toReference;  // screen pixels per point
        if (overlay.banner) {
            glm::vec2 min, max;
            screenRect(*overlay.banner, min, max);
            AddSprite(s_.adDrawings, "panel", min, max, glm::vec4(1.0f), unit * 0.25f);
            const float h = max.y - min.y;
            AddLabel("Test Ad", min, max, h * 0.42f, {0.15f, 0.15f, 0.18f, 1.0f});
            AddLabel("Ad", min + glm::vec2(h * 0.12f, h * 0.08f), min + glm::vec2(h * 0.9f, h * 0.45f), h * 0.24f,
                     {0.1f, 0.45f, 0.85f, 1.0f}, TextAnchor::UpperLeft);
        }
        if (overlay.fullScreenShown) {
            // A full-screen ad covers the bars too.
            s_.quads.push_back({s_.whiteTexture,
                                {0.0f, 0.0f},
                                glm::vec2(framebuffer_),
                                {0.5f, 0.5f},
                                {0.5f, 0.5f},
                                {0.07f, 0.08f, 0.11f, 1.0f}});
            glm::vec2 min, max;
            screenRect(overlay.fullScreen, min, max);
            const glm::vec2 size = max - min;
            const glm::vec2 cardMin = min + size * glm::vec2(0.1f, 0.3f), cardMax = min + size * glm::vec2(0.9f, 0.62f);
            AddSprite(s_.adDrawings, "panel", cardMin, cardMax, glm::vec4(1.0f), unit);
            const float cardH = cardMax.y - cardMin.y;
            AddLabel("Test Ad", cardMin, {cardMax.x, cardMin.y + cardH * 0.55f}, cardH * 0.2f,
                     {0.12f, 0.12f, 0.16f, 1.0f});
            AddLabel("Rewarded ad", {cardMin.x, cardMin.y + cardH * 0.45f}, {cardMax.x, cardMin.y + cardH * 0.7f},
                     cardH * 0.085f, {0.4f, 0.4f, 0.45f, 1.0f});
            const std::string countdown =
                overlay.rewardEarned || overlay.secondsLeft <= 0.0
                    ? std::string("Reward earned")
                    : fmt::format("Reward in {} s", static_cast<int>(std::ceil(overlay.secondsLeft)));
            AddLabel(countdown, {cardMin.x, cardMin.y + cardH * 0.68f}, {cardMax.x, cardMax.y - cardH * 0.05f},
                     cardH * 0.1f,
                     overlay.rewardEarned ? glm::vec4(0.1f, 0.55f, 0.25f, 1.0f) : glm::vec4(0.85f, 0.35f, 0.1f, 1.0f));
            glm::vec2 closeMin, closeMax;
            screenRect(overlay.closeButton, closeMin, closeMax);
            AddSprite(s_.adDrawings, "close", closeMin, closeMax, glm::vec4(1.0f), unit);
        }
    }

    void Flush() {
        RendererState& s = s_;
        const glm::vec2 atlasSize(s.atlas.bitmap().width, s.atlas.bitmap().height);
        s.vertices.clear();
        s.vertices.reserve(s.quads.size() * 4);
        for (const UiQuad& q : s.quads) {
            const glm::vec2 uv0 = q.atlas ? q.uv0 / atlasSize : q.uv0, uv1 = q.atlas ? q.uv1 / atlasSize : q.uv1;
            s.vertices.push_back({q.p0, uv0, q.color});
            s.vertices.push_back({{q.p1.x, q.p0.y}, {uv1.x, uv0.y}, q.color});
            s.vertices.push_back({q.p1, uv1, q.color});
            s.vertices.push_back({{q.p0.x, q.p1.y}, {uv0.x, uv1.y}, q.color});
        }
        glBindVertexArray(s.uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.uiVertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.vertices.size() * sizeof(UiVertex)), s.vertices.data(),
                     GL_STREAM_DRAW);
        if (s.uiIndexQuads < s.quads.size()) {
            s.uiIndexQuads = std::max<std::size_t>(s.quads.size(), s.uiIndexQuads * 2);
            std::vector<std::uint32_t> indices;
            indices.reserve(s.uiIndexQuads * 6);
            for (std::uint32_t q = 0; q < s.uiIndexQuads; ++q)
                indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                         indices.data(), GL_STATIC_DRAW);
        }
        glViewport(0, 0, framebuffer_.x, framebuffer_.y);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_SCISSOR_TEST);
        glUseProgram(s.uiProgram.id());
        glUniform2f(s.uiScreen, static_cast<float>(framebuffer_.x), static_cast<float>(framebuffer_.y));
        glUniform1i(s.uiTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        std::size_t first = 0;
        for (std::size_t i = 1; i <= s.quads.size(); ++i) {
            if (i < s.quads.size() && s.quads[i].texture == s.quads[first].texture) continue;
            const GLuint texture = s.quads[first].texture;
            glBindTexture(GL_TEXTURE_2D, texture);
            glBindSampler(0, texture == s.atlasTexture ? s.atlasSampler : s.clampSampler);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((i - first) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
            ++stats_.drawCalls;
            ++stats_.uiBatches;
            first = i;
        }
        stats_.uiQuads = static_cast<int>(s.quads.size());
        glBindSampler(0, 0);
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

    RendererState& s_;
    RenderStats& stats_;
    glm::ivec2 framebuffer_;
    Viewport viewport_;
    glm::ivec2 gameMin_{0};
    glm::ivec2 gameSize_{1};
    glm::ivec2 roomMin_{0};
    glm::ivec2 roomSize_{1};
    const Camera* camera_ = nullptr;
    GLuint boundTexture_ = 0;
    Frustum frustum_{glm::mat4(1.0f)};
    std::vector<Item>& items_ = s_.items;
    std::vector<Draw>& draws_ = s_.draws;
    std::vector<Run>& runs_ = s_.runs;
    bool flush_ = false;  // see kPipelinedDraws
    // What every mesh program is given once a frame.
    struct FrameUniforms {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 eye{0.0f}, ambientSky{0.0f}, ambientGround{0.0f}, fogColor{0.0f}, sunDirection{0.0f}, sunColor{0.0f};
        glm::vec2 fogRange{0.0f};
    } frame_;
    MeshProgram* current_ = nullptr;
    std::vector<bool>& prepared_ = s_.prepared;
    std::vector<int>& chosen_ = s_.chosen;
    std::vector<LightSet>& uploaded_ = s_.uploaded;
};

}  // namespace

void Renderer::DrawFrame(const Scene* scene, glm::ivec2 framebufferSize) {
    stats_ = {};
    State& s = *state_;
    if (!s.ready || framebufferSize.x <= 0 || framebufferSize.y <= 0) return;
    s.ChooseFont(scene);
    s.LoadContentDrawings(scene);
    FrameDrawer frame(s, stats_, framebufferSize);
    frame.Clear(scene);
    if (scene) frame.CollectRoom(*scene);
    frame.CollectUiAndAds(scene);
    s.MakePendingTextures(s.drawings, s.quickFirstFrame && s.framesDrawn == 0);
    s.MakePendingTextures(s.adDrawings);
    frame.DrawRoom();
    frame.DrawUi();
    glDisable(GL_SCISSOR_TEST);  // the host's own drawing and blits must not inherit it
    stats_.cachedMeshes = static_cast<int>(s.meshes.size());
    stats_.cachedTextures = static_cast<int>(s.drawings.textures.size() + s.adDrawings.textures.size());
    stats_.texturePixels = s.drawings.pixels + s.adDrawings.pixels;
    ++s.framesDrawn;
}

void Renderer::SetQuickFirstFrame(bool quick) { state_->quickFirstFrame = quick; }

}  // namespace engine

#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/DrawingLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextLayout.h"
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
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Lighting happens in linear light; colours in scene data and drawings are sRGB.
constexpr const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec2 uTiling;
uniform float uUnlit;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uCameraPosition;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform int uPointCount;
uniform vec4 uPointPositionRange[8];
uniform vec3 uPointColor[8];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

vec3 Shade(vec3 albedo, vec3 n, vec3 v, vec3 l, vec3 radiance) {
    float diffuse = max(dot(n, l), 0.0);
    if (diffuse <= 0.0) return vec3(0.0);
    vec3 h = normalize(l + v);
    float highlight = uSpecular * pow(max(dot(n, h), 0.0), uShininess);
    return radiance * (albedo * diffuse + vec3(highlight * diffuse));
}

void main() {
    vec4 texel = texture(uTexture, vUv * uTiling);
    vec3 texColor = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
    vec3 albedo = ToLinear(uColor.rgb * texColor);
    float alpha = uColor.a * texel.a;
    vec3 color = albedo;
    if (uUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uCameraPosition - vWorld);
        color = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) * albedo;
        color += Shade(albedo, n, v, -uLightDirection, uLightColor);
        for (int i = 0; i < 8; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPositionRange[i].xyz - vWorld;
            float d2 = dot(toLight, toLight);
            float range = uPointPositionRange[i].w;
            float fade = clamp(1.0 - d2 / (range * range), 0.0, 1.0);
            if (fade <= 0.0) continue;
            // Inverse-square falloff, windowed to reach zero at the range.
            float attenuation = fade * fade / (1.0 + d2);
            color += Shade(albedo, n, v, toLight * inversesqrt(max(d2, 1e-8)), uPointColor[i] * attenuation);
        }
    }
    if (uFogRange.y > uFogRange.x) {
        float f = clamp((distance(uCameraPosition, vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    color = pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2));
    fragColor = vec4(color * alpha, alpha);
}
)";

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

glm::vec3 ToLinear(glm::vec3 c) { return glm::pow(glm::max(c, glm::vec3(0.0f)), glm::vec3(2.2f)); }
glm::vec4 Premultiplied(glm::vec4 c) { return {glm::vec3(c) * c.w, c.w}; }

struct MeshUniforms {
    GLint model, normalMatrix, viewProjection, texture, color, tiling, unlit, specular, shininess, cameraPosition,
        ambientSky, ambientGround, lightDirection, lightColor, pointCount, pointPositionRange, pointColor, fogColor,
        fogRange;
};

struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    bool doubleSided = false;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

struct GpuTexture {
    GLuint id = 0;  // 0: no such drawing (drawn with the white texture)
    glm::ivec2 pixels{1};
    bool opaque = true;
    DrawingInfo info;
};

// Textures made from one drawing library, by drawing name.
struct TextureCache {
    std::shared_ptr<DrawingLibrary> library;
    int version = -1;
    std::unordered_map<std::string, GpuTexture> textures;

    void Release() {
        for (auto& [name, texture] : textures)
            if (texture.id) glDeleteTextures(1, &texture.id);
        textures.clear();
    }
};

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

struct PointLightData {
    glm::vec3 position;
    float range;
    glm::vec3 color;  // linear, times intensity
    float strength;   // for choosing among too many
};

struct RendererState {
    bool ready = false;
    GlProgram meshProgram;
    GlProgram uiProgram;
    MeshUniforms mesh{};
    GLint uiScreen = -1, uiTexture = -1;
    GLuint whiteTexture = 0;
    GLuint repeatSampler = 0, clampSampler = 0, atlasSampler = 0;
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    std::size_t uiIndexQuads = 0;

    std::unordered_map<MeshParams, GpuMesh, MeshParamsHash> meshes;
    TextureCache drawings;
    TextureCache adDrawings;
    bool drawingsFromContent = true;
    std::string loadedContentRoot;
    bool contentLoaded = false;

    std::shared_ptr<const Font> font;
    bool fontChosen = false;
    GlyphAtlas atlas;
    GLuint atlasTexture = 0;
    glm::ivec2 atlasTextureSize{0};
    std::unordered_map<const Text*, CachedLayout> layouts;

    std::function<AdsOverlay()> adsOverlay;
    float pointsToReference = 1080.0f / 390.0f;

    std::vector<UiQuad> quads;
    std::vector<UiVertex> vertices;
    std::vector<PointLightData> pointLights;

    ~RendererState() {
        if (!ready) return;
        for (auto& [params, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.indices);
        }
        drawings.Release();
        adDrawings.Release();
        glDeleteTextures(1, &whiteTexture);
        glDeleteTextures(1, &atlasTexture);
        glDeleteSamplers(1, &repeatSampler);
        glDeleteSamplers(1, &clampSampler);
        glDeleteSamplers(1, &atlasSampler);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiVertices);
        glDeleteBuffers(1, &uiIndices);
    }

    const Font* TextFont() {
        if (!fontChosen) {
            fontChosen = true;
            if (!font) font = Font::Default();
        }
        return font.get();
    }

    const GpuMesh& Mesh(const MeshParams& params) {
        auto it = meshes.find(params);
        if (it != meshes.end()) return it->second;
        const MeshData data = BuildMesh(params);
        GpuMesh m;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.doubleSided = data.doubleSided;
        m.centre = (data.boundsMin + data.boundsMax) * 0.5f;
        m.radius = glm::length(data.boundsMax - data.boundsMin) * 0.5f;
        return meshes.emplace(params, m).first->second;
    }

    void LoadContentDrawings(const Scene* scene) {
        if (!drawingsFromContent || !scene) return;
        const std::string& root = scene->runtime().contentRoot();
        if (contentLoaded && root == loadedContentRoot) return;
        contentLoaded = true;
        loadedContentRoot = root;
        drawings.Release();
        drawings.library = std::make_shared<DrawingLibrary>();
        if (font) drawings.library->SetFont(font);
        const std::string folder = root + "/drawings";
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) drawings.library->LoadFolder(folder);
    }

    const GpuTexture* Texture(TextureCache& cache, const std::string& name) {
        if (name.empty() || !cache.library) return nullptr;
        if (cache.version != cache.library->version()) {
            cache.Release();
            cache.version = cache.library->version();
        }
        auto it = cache.textures.find(name);
        if (it != cache.textures.end()) return it->second.id ? &it->second : nullptr;
        GpuTexture& texture = cache.textures[name];
        const Bitmap* bitmap = cache.library->Get(name);
        if (!bitmap || bitmap->empty()) return nullptr;
        texture.info = *cache.library->Find(name);
        texture.pixels = {bitmap->width, bitmap->height};
        texture.opaque = true;
        for (std::size_t i = 3; i < bitmap->pixels.size(); i += 4)
            if (bitmap->pixels[i] != 255) {
                texture.opaque = false;
                break;
            }
        glGenTextures(1, &texture.id);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bitmap->pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        return &texture;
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
    if (!s.meshProgram.Build(kMeshVertex, kMeshFragment, "mesh", error)) return false;
    if (!s.uiProgram.Build(kUiVertex, kUiFragment, "UI", error)) return false;
    GlProgram& m = s.meshProgram;
    s.mesh = {m.Uniform("uModel"), m.Uniform("uNormalMatrix"), m.Uniform("uViewProjection"), m.Uniform("uTexture"),
              m.Uniform("uColor"), m.Uniform("uTiling"), m.Uniform("uUnlit"), m.Uniform("uSpecular"),
              m.Uniform("uShininess"), m.Uniform("uCameraPosition"), m.Uniform("uAmbientSky"),
              m.Uniform("uAmbientGround"), m.Uniform("uLightDirection"), m.Uniform("uLightColor"),
              m.Uniform("uPointCount"), m.Uniform("uPointPositionRange"), m.Uniform("uPointColor"),
              m.Uniform("uFogColor"), m.Uniform("uFogRange")};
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
    // sharp where the extension exists (it does on Mesa and in most browsers).
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions && std::string_view(extensions).find("GL_EXT_texture_filter_anisotropic") != std::string_view::npos)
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
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, position)));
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
        : s_(state), stats_(stats), framebuffer_(framebuffer),
          viewport_(Viewport::Fit(glm::vec2(framebuffer))) {
        // The game's rectangle in whole pixels, so the 3D view and the UI share its edges.
        gameMin_ = glm::ivec2(glm::round(viewport_.offset));
        gameSize_ = glm::max(glm::ivec2(glm::round(viewport_.size())), glm::ivec2(1));
    }

    void Clear(const Scene* scene) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, framebuffer_.x, framebuffer_.y);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glm::vec4 background(0.0f, 0.0f, 0.0f, 1.0f);
        if (scene) {
            camera_ = Camera::Active(*scene);
            const Camera* shown = camera_;
            if (!shown)  // a scene of UI only still has its camera's background
                for (Camera* c : scene->FindObjectsOfType<Camera>())
                    if (!shown || c->depth > shown->depth) shown = c;
            if (shown) background = shown->backgroundColor;
        }
        ScissorToGame();
        glClearColor(background.x, background.y, background.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void DrawRoom(const Scene& scene) {
        if (!camera_) return;
        const float aspect = viewport_.reference.x / viewport_.reference.y;
        const glm::mat4 viewProjection = camera_->ProjectionMatrix(aspect) * camera_->ViewMatrix();
        const glm::vec3 eye = camera_->transform().position();
        glViewport(gameMin_.x, framebuffer_.y - gameMin_.y - gameSize_.y, gameSize_.x, gameSize_.y);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);

        glUseProgram(s_.meshProgram.id());
        const MeshUniforms& u = s_.mesh;
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(u.cameraPosition, 1, glm::value_ptr(eye));
        glUniform1i(u.texture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindSampler(0, s_.repeatSampler);

        const std::vector<Environment*> environments = scene.FindObjectsOfType<Environment>();
        const Environment fallback;
        const Environment& env = environments.empty() ? fallback : *environments.front();
        glUniform3fv(u.ambientSky, 1, glm::value_ptr(ToLinear(env.ambientColor)));
        glUniform3fv(u.ambientGround, 1, glm::value_ptr(ToLinear(env.GroundColor())));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(ToLinear(env.fogColor)));
        glUniform2f(u.fogRange, env.fogStart, env.HasFog() ? env.fogEnd : env.fogStart);

        const DirectionalLight* sun = nullptr;
        float sunStrength = 0.0f;
        for (DirectionalLight* light : scene.FindObjectsOfType<DirectionalLight>()) {
            const float strength = light->intensity * glm::max(light->color.x, glm::max(light->color.y, light->color.z));
            if (!sun || strength > sunStrength) sun = light, sunStrength = strength;
        }
        const glm::vec3 sunDirection = sun ? glm::normalize(sun->transform().forward()) : glm::vec3(0.0f, -1.0f, 0.0f);
        const glm::vec3 sunColor = sun ? ToLinear(sun->color) * sun->intensity : glm::vec3(0.0f);
        glUniform3fv(u.lightDirection, 1, glm::value_ptr(sunDirection));
        glUniform3fv(u.lightColor, 1, glm::value_ptr(sunColor));

        s_.pointLights.clear();
        for (PointLight* light : scene.FindObjectsOfType<PointLight>()) {
            if (light->intensity <= 0.0f || light->range <= 0.0f) continue;
            const glm::vec3 color = ToLinear(light->color) * light->intensity;
            s_.pointLights.push_back({light->transform().position(), light->range, color,
                                      glm::max(color.x, glm::max(color.y, color.z))});
        }

        struct Item {
            const MeshRenderer* renderer;
            const GpuMesh* mesh;
            const GpuTexture* texture;
            glm::mat4 model;
            float depth;
        };
        std::vector<Item> opaque, transparent;
        for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
            if (!r->enabled || r->color.w <= 0.0f) continue;
            const GpuTexture* texture = s_.Texture(s_.drawings, r->texture);
            const glm::mat4 model = r->transform().LocalToWorld();
            Item item{r, &s_.Mesh(r->Params()), texture, model, 0.0f};
            const bool seeThrough = r->color.w < 0.999f || (texture && !texture->opaque);
            if (seeThrough) {
                item.depth = glm::distance(eye, glm::vec3(model * glm::vec4(item.mesh->centre, 1.0f)));
                transparent.push_back(item);
            } else {
                opaque.push_back(item);
            }
        }
        // Fewer texture switches for the opaque ones; far to near for the see-through ones.
        std::stable_sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
            const GLuint ta = a.texture ? a.texture->id : 0, tb = b.texture ? b.texture->id : 0;
            return ta < tb;
        });
        std::stable_sort(transparent.begin(), transparent.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

        for (const Item& item : opaque) DrawMesh(item.renderer, *item.mesh, item.texture, item.model);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : transparent) DrawMesh(item.renderer, *item.mesh, item.texture, item.model);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glBindSampler(0, 0);
        glBindVertexArray(0);
    }

    void DrawUi(const Scene* scene) {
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
                if (!it->second.used) it = s_.layouts.erase(it);
                else (it++)->second.used = false;
            }
        }
        CollectAds();
        if (s_.quads.empty()) return;
        s_.UploadAtlas();
        Flush();
    }

private:
    void ScissorToGame() {
        glEnable(GL_SCISSOR_TEST);
        glScissor(gameMin_.x, framebuffer_.y - gameMin_.y - gameSize_.y, gameSize_.x, gameSize_.y);
    }

    void DrawMesh(const MeshRenderer* r, const GpuMesh& mesh, const GpuTexture* texture, const glm::mat4& model) {
        const MeshUniforms& u = s_.mesh;
        const glm::mat3 linear(model);
        const float det = glm::determinant(linear);
        if (std::abs(det) < 1e-12f) return;
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(u.color, 1, glm::value_ptr(r->color));
        glUniform2fv(u.tiling, 1, glm::value_ptr(r->tiling));
        glUniform1f(u.unlit, r->unlit ? 1.0f : 0.0f);
        glUniform1f(u.specular, r->specular);
        glUniform1f(u.shininess, glm::max(r->shininess, 1.0f));
        const GLuint textureId = texture ? texture->id : s_.whiteTexture;
        if (textureId != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, textureId);
            boundTexture_ = textureId;
        }
        if (!r->unlit) ChooseLights(model, mesh);
        if (mesh.doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // A mirrored object (negative scale) turns its triangles round.
            glFrontFace(det < 0.0f ? GL_CW : GL_CCW);
        }
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.meshesDrawn;
        stats_.triangles += mesh.indexCount / 3;
    }

    // The point lights that reach the mesh, strongest first when there are too many.
    void ChooseLights(const glm::mat4& model, const GpuMesh& mesh) {
        const glm::vec3 centre(model * glm::vec4(mesh.centre, 1.0f));
        const float scale = glm::max(glm::length(glm::vec3(model[0])),
                                     glm::max(glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))));
        const float radius = mesh.radius * scale;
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
        if (chosen_ == uploaded_ && lightsUploaded_) return;
        uploaded_ = chosen_;
        lightsUploaded_ = true;
        glm::vec4 positions[Renderer::kMaxPointLights];
        glm::vec3 colors[Renderer::kMaxPointLights];
        for (std::size_t k = 0; k < chosen_.size(); ++k) {
            const PointLightData& light = s_.pointLights[chosen_[k]];
            positions[k] = glm::vec4(light.position, light.range);
            colors[k] = light.color;
        }
        const auto count = static_cast<GLsizei>(chosen_.size());
        glUniform1i(s_.mesh.pointCount, count);
        if (count > 0) {
            glUniform4fv(s_.mesh.pointPositionRange, count, glm::value_ptr(positions[0]));
            glUniform3fv(s_.mesh.pointColor, count, glm::value_ptr(colors[0]));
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
            const float unit = viewport_.scale * kReferenceResolution.y / canvas.referenceResolution.y;
            if (auto* image = dynamic_cast<Image*>(&graphic)) AddImage(*image, min, max, unit);
            else if (auto* text = dynamic_cast<Text*>(&graphic)) AddText(*text, min, max, unit);
        });
    }

    void AddImage(const Image& image, glm::vec2 min, glm::vec2 max, float unit) {
        const glm::vec4 color = Premultiplied(image.color);
        const GpuTexture* texture = image.sprite.empty() ? nullptr : s_.Texture(s_.drawings, image.sprite);
        AddSprite(texture, min, max, color, unit);
    }

    // A drawing stretched over the rect; one with nine-slice borders keeps its corners at
    // their size (one drawing unit = one canvas unit) and stretches the middle.
    void AddSprite(const GpuTexture* texture, glm::vec2 min, glm::vec2 max, glm::vec4 color, float unit) {
        if (!texture) {
            s_.quads.push_back({s_.whiteTexture, min, max, {0.5f, 0.5f}, {0.5f, 0.5f}, color});
            return;
        }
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
                s_.quads.push_back({texture->id, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                                    {us[i + 1], vs[j + 1]}, color});
            }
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
            UiQuad quad{s_.atlasTexture, p0, p0 + glm::vec2(slot->size), glm::vec2(slot->origin),
                        glm::vec2(slot->origin + slot->size), color, true};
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
            min = viewport_.ReferenceToScreen(glm::vec2(r.x, r.y) * toReference);
            max = viewport_.ReferenceToScreen(glm::vec2(r.x + r.width, r.y + r.height) * toReference);
        };
        const float unit = viewport_.scale * toReference;  // screen pixels per point
        if (overlay.banner) {
            glm::vec2 min, max;
            screenRect(*overlay.banner, min, max);
            AddSprite(s_.Texture(s_.adDrawings, "panel"), min, max, glm::vec4(1.0f), unit * 0.25f);
            const float h = max.y - min.y;
            AddLabel("Test Ad", min, max, h * 0.42f, {0.15f, 0.15f, 0.18f, 1.0f});
            AddLabel("Ad", min + glm::vec2(h * 0.12f, h * 0.08f), min + glm::vec2(h * 0.9f, h * 0.45f), h * 0.24f,
                     {0.1f, 0.45f, 0.85f, 1.0f}, TextAnchor::UpperLeft);
        }
        if (overlay.fullScreenShown) {
            // A full-screen ad covers the bars too.
            s_.quads.push_back({s_.whiteTexture, {0.0f, 0.0f}, glm::vec2(framebuffer_), {0.5f, 0.5f}, {0.5f, 0.5f},
                                {0.07f, 0.08f, 0.11f, 1.0f}});
            glm::vec2 min, max;
            screenRect(overlay.fullScreen, min, max);
            const glm::vec2 size = max - min;
            const glm::vec2 cardMin = min + size * glm::vec2(0.1f, 0.3f), cardMax = min + size * glm::vec2(0.9f, 0.62f);
            AddSprite(s_.Texture(s_.adDrawings, "panel"), cardMin, cardMax, glm::vec4(1.0f), unit);
            const float cardH = cardMax.y - cardMin.y;
            AddLabel("Test Ad", cardMin, {cardMax.x, cardMin.y + cardH * 0.55f}, cardH * 0.2f, {0.12f, 0.12f, 0.16f, 1.0f});
            AddLabel("Rewarded ad", {cardMin.x, cardMin.y + cardH * 0.45f}, {cardMax.x, cardMin.y + cardH * 0.7f},
                     cardH * 0.085f, {0.4f, 0.4f, 0.45f, 1.0f});
            const std::string countdown =
                overlay.rewardEarned || overlay.secondsLeft <= 0.0
                    ? std::string("Reward earned")
                    : fmt::format("Reward in {} s", static_cast<int>(std::ceil(overlay.secondsLeft)));
            AddLabel(countdown, {cardMin.x, cardMin.y + cardH * 0.68f}, {cardMax.x, cardMax.y - cardH * 0.05f},
                     cardH * 0.1f, overlay.rewardEarned ? glm::vec4(0.1f, 0.55f, 0.25f, 1.0f) : glm::vec4(0.85f, 0.35f, 0.1f, 1.0f));
            glm::vec2 closeMin, closeMax;
            screenRect(overlay.closeButton, closeMin, closeMax);
            AddSprite(s_.Texture(s_.adDrawings, "close"), closeMin, closeMax, glm::vec4(1.0f), unit);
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
    const Camera* camera_ = nullptr;
    GLuint boundTexture_ = 0;
    std::vector<int> chosen_;
    std::vector<int> uploaded_;
    bool lightsUploaded_ = false;
};

}  // namespace

void Renderer::DrawFrame(const Scene* scene, glm::ivec2 framebufferSize) {
    stats_ = {};
    State& s = *state_;
    if (!s.ready || framebufferSize.x <= 0 || framebufferSize.y <= 0) return;
    s.LoadContentDrawings(scene);
    FrameDrawer frame(s, stats_, framebufferSize);
    frame.Clear(scene);
    if (scene) frame.DrawRoom(*scene);
    frame.DrawUi(scene);
    stats_.cachedMeshes = static_cast<int>(s.meshes.size());
    stats_.cachedTextures = static_cast<int>(s.drawings.textures.size() + s.adDrawings.textures.size());
}

}  // namespace engine

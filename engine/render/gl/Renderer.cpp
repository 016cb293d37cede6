/*
 * Carries out on OpenGL ES 3 what a DrawList works out for a frame. DrawFrame first settles the
 * font, the drawing libraries and the pictures of the view. The list then collects the room and
 * the UI, asking State (its DrawResources) for meshes and textures as it goes. Pending drawings
 * are made next, and DrawRoom and DrawUi issue the GL calls. State holds the GL objects, the
 * caches and the record of what is bound, and its GL objects exist only after Initialise has
 * succeeded, so DrawFrame draws nothing before that.
 */
#include "engine/render/gl/Renderer.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/DrawingLibrary.h"
#include "engine/render/Font.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/ViewCapture.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/Shaders.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// GL_EXT_texture_filter_anisotropic (the extension headers clash with gl3.h).
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;

// llvmpipe runs vertex shading and binning on the caller's thread and starts its
// rasteriser threads only at a flush: flushing every so many draws lets them shade the
// first meshes while the rest are submitted, instead of idling until the frame ends (a
// third off the frame). A GPU that renders in tiles (most phones) would pay for each
// flush with a trip through memory, so only llvmpipe is flushed, and only into a
// single-sampled framebuffer (a multisampled one is stored and loaded again at each).
constexpr int kPipelinedDraws = 48;

}  // namespace

// The GPU's objects, handed to the frame's lists as their resources.
struct Renderer::State final : DrawResources {
    // Set at the very end of Initialise. DrawFrame and the destructor make GL calls only when it
    // is true, because until then there may be no context at all.
    bool ready = false;
    bool flushWhileDrawing = false;  // see kPipelinedDraws
    // The variants of kMeshVariants, as DrawList numbers them.
    std::vector<std::unique_ptr<MeshProgram>> meshPrograms;
    GlProgram uiProgram;
    GLint uiScreen = -1, uiTexture = -1;
    GLuint whiteTexture = 0;
    GLuint repeatSampler = 0, clampSampler = 0, atlasSampler = 0;
    GLuint uiVao = 0, uiVertices = 0, uiIndices = 0;
    // How many quads the index buffer covers now; DrawUi only ever lets it grow.
    std::size_t uiIndexQuads = 0;
    GLuint instances = 0;  // the frame's MeshInstance records

    // Callers keep references to the meshes in here while the map grows. An unordered_map never
    // moves its elements when it rehashes, so only ForgetMesh ends the life of one; a container
    // that moves its elements would break this.
    std::unordered_map<MeshParams, GpuMesh, MeshParamsHash> meshes;
    // The frame's pieces cut at the eye plane, whose buffers are reused from frame to frame.
    std::vector<std::unique_ptr<GpuMesh>> cutMeshes;
    // How many of cutMeshes this frame has taken. DrawFrame sets it back to 0, which hands the
    // whole pool out again without deleting a buffer.
    std::size_t cutMeshesUsed = 0;
    TextureCache drawings;
    TextureCache overlayDrawings;
    // True while no library was given through SetDrawingLibrary; LoadContentDrawings then follows
    // the content of each scene.
    bool drawingsFromContent = true;
    const Content* loadedContent = nullptr;
    std::string drawingCacheFolder;
    std::string drawingCacheStamp;
    // The pictures of the view of the scene being drawn (its runtime's).
    const ViewPictures* views = nullptr;
    // Tells "read, and there was no content" from "not read yet", since loadedContent is null in
    // both cases.
    bool contentLoaded = false;

    std::shared_ptr<const Font> font;
    // Once true, ChooseFont leaves the font alone. SetFont clears it when given null, so the next
    // scene with content supplies the font again.
    bool fontChosen = false;
    GLuint atlasTexture = 0;
    // The size last given to glTexImage2D. Zero at first, so the first upload allocates the
    // texture.
    glm::ivec2 atlasTextureSize{0};

    OverlayLayer overlay;
    // Counts the overlays whose drawings differ from the last one's; overlayDrawings were
    // read at overlayDrawingsRead.
    int overlayDrawingsStamp = 0, overlayDrawingsRead = -1;
    // The next frame rasterises the drawings not yet made at a quarter of their size.
    bool quickNextFrame = false;

    // The list is given this State as its resources, so State has to stay at one address; the
    // renderer keeps it behind a unique_ptr.
    DrawList list{*this};
    std::vector<UiVertex> uiVertexData;
    std::vector<UiBatch> batches;
    std::vector<bool> prepared;      // per program: given the frame's uniforms
    // Uniforms belong to a program and survive a switch to another, so the lights are remembered
    // for each program and not once for all.
    std::vector<LightSet> uploaded;  // per program: the lights it holds now
    // The program and texture that Submit's draws last bound, to leave out repeated binds. Both
    // hold only within one DrawRoom, which resets them because the UI and the host bind their own
    // in between.
    MeshProgram* current = nullptr;
    GLuint boundTexture = 0;
    // Pictures of the view (engine/render/ViewCapture.h) as textures, by sprite name.
    struct GpuPicture {
        GLuint id = 0;
        // Starts at -1 so that the first version of a picture counts as a change and is uploaded.
        int version = -1;
    };
    std::unordered_map<std::string, GpuPicture> pictures;

    // Needs the context current when ready is set. Texture and buffer names still at 0 may be
    // passed as they are, because GL ignores 0 in its delete calls.
    ~State() override {
        if (!ready) return;
        for (auto& [params, m] : meshes) DeleteMeshBuffers(m);
        for (const std::unique_ptr<GpuMesh>& m : cutMeshes) DeleteMeshBuffers(*m);
        drawings.Release();
        overlayDrawings.Release();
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

    TextureCache& Cache(DrawingSet set) { return set == DrawingSet::Overlay ? overlayDrawings : drawings; }

    // DrawResources
    const DrawnMesh& Mesh(const MeshParams& params, const MeshTriangles& shape) override {
        // Only the first request for these parameters uploads the shape; later ones get the stored
        // mesh and do not look at shape. Changed triangles under the same parameters therefore
        // show only after ForgetMesh.
        auto it = meshes.find(params);
        if (it != meshes.end()) return it->second;
        GpuMesh m;
        SetUpMeshVertexArray(m, instances);
        UploadMesh(m, shape.data.vertices, shape.data.indices, GL_STATIC_DRAW);
        m.doubleSided = shape.data.doubleSided;
        return meshes.emplace(params, m).first->second;
    }

    void ForgetMesh(const MeshParams& params) override {
        const auto it = meshes.find(params);
        if (it == meshes.end()) return;
        DeleteMeshBuffers(it->second);
        meshes.erase(it);
    }

    // Takes the next mesh of the pool and overwrites its buffers. The pool holds pointers, so
    // references returned earlier in the frame stay good when the vector grows. With 3 meshes in
    // the pool and 3 used, the fourth call adds one; the next frame starts again at the first.
    const DrawnMesh& CutMesh(const DrawnMesh& shape, const std::vector<MeshVertex>& vertices,
                             const std::vector<std::uint32_t>& indices) override {
        if (cutMeshesUsed == cutMeshes.size()) {
            auto added = std::make_unique<GpuMesh>();
            SetUpMeshVertexArray(*added, instances);
            cutMeshes.push_back(std::move(added));
        }
        GpuMesh& cut = *cutMeshes[cutMeshesUsed++];
        UploadMesh(cut, vertices, indices, GL_STREAM_DRAW);
        cut.doubleSided = shape.doubleSided;
        return cut;
    }

    DrawnTexture* Texture(DrawingSet set, const std::string& name) override { return Cache(set).Find(name); }
    void Want(DrawingSet set, DrawnTexture& texture, float fraction) override { Cache(set).Want(texture, fraction); }

    TextureHandle Picture(const std::string& name) override {
        const std::optional<engine::Picture> picture = views ? views->Find(name) : std::nullopt;
        const auto found = pictures.find(name);
        // A picture that is gone or empty takes its texture with it, and the caller gets 0. If it
        // comes back, it starts with a new texture and is uploaded whatever its version.
        if (!picture || !picture->bitmap || picture->bitmap->empty()) {
            if (found != pictures.end()) {
                glDeleteTextures(1, &found->second.id);
                pictures.erase(found);
            }
            return 0;
        }
        GpuPicture& gpu = pictures[name];
        if (!gpu.id) glGenTextures(1, &gpu.id);
        if (gpu.version != picture->version) {
            // Premultiply changes the bitmap in place, so it works on a copy and the view's own
            // picture stays as it was. The blend function used here, GL_ONE with
            // GL_ONE_MINUS_SRC_ALPHA, expects colours already multiplied by alpha.
            Bitmap bitmap = *picture->bitmap;
            Premultiply(bitmap);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glBindTexture(GL_TEXTURE_2D, gpu.id);
            UploadWithMipmaps(bitmap);
            gpu.version = picture->version;
        }
        return gpu.id;
    }

    TextureHandle WhiteTexture() const override { return whiteTexture; }
    TextureHandle AtlasTexture() const override { return atlasTexture; }

    const Font* TextFont() override { return font.get(); }

    // The font the host gave, else the font of the scene's content (loaded there once).
    void ChooseFont(const Scene* scene) {
        Content* content = scene ? scene->runtime().services().content : nullptr;
        // Without content the choice stays open for a later frame. Once content has been asked,
        // the answer is kept even if it is null, and scenes with other content do not change it.
        if (fontChosen || !content) return;
        fontChosen = true;
        font = content->font();
        // Texts already laid out used the measures of the previous font.
        list.ForgetLayouts();
    }

    // The drawings of the scene's content (unless a library was given; read there once);
    // none without content.
    void LoadContentDrawings(const Scene* scene) {
        if (!drawingsFromContent || !scene) return;
        Content* content = scene->runtime().services().content;
        // Contents are told apart by address alone. The same one, or none twice running, keeps the
        // textures already made.
        if (contentLoaded && content == loadedContent) return;
        contentLoaded = true;
        loadedContent = content;
        drawings.Release();
        drawings.library = content ? content->drawings() : nullptr;
        // An empty library stands in for none, so the calls below and the rest of the frame have
        // one to work with.
        if (!drawings.library) drawings.library = std::make_shared<DrawingLibrary>();
        if (font) drawings.library->SetFont(font);
        drawings.library->SetCacheFolder(drawingCacheFolder, drawingCacheStamp);
    }

    void LoadOverlayDrawings() {
        // The stamps start at 0 and -1, so the first frame makes a library even when no overlay
        // was set. After that only a new stamp from SetOverlay makes another.
        if (overlayDrawings.library && overlayDrawingsRead == overlayDrawingsStamp) return;
        overlayDrawings.Release();
        overlayDrawings.version = -1;
        overlayDrawings.library = std::make_shared<DrawingLibrary>();
        if (font) overlayDrawings.library->SetFont(font);
        if (!overlay.drawings.empty()) overlayDrawings.library->LoadText(overlay.drawings, overlay.drawingsSource);
        overlayDrawingsRead = overlayDrawingsStamp;
    }

    void DrawRoom(RenderStats& stats);
    void Submit(RenderStats& stats, bool flush);
    MeshProgram* UseProgram(std::size_t index);
    void DrawUi(RenderStats& stats);

    void UploadAtlas() {
        GlyphAtlas& atlas = list.atlas();
        const Bitmap& bitmap = atlas.bitmap();
        glBindTexture(GL_TEXTURE_2D, atlasTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A new size needs new storage and the whole bitmap. Otherwise only the band of changed
        // rows is sent, at full width: with dirtyTop 10 and dirtyBottom 26, 16 rows starting at
        // row 10. A clean atlas of the same size sends nothing.
        if (atlasTextureSize != glm::ivec2(bitmap.width, bitmap.height)) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         bitmap.pixels.data());
            atlasTextureSize = {bitmap.width, bitmap.height};
        } else if (atlas.dirty()) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyTop(), bitmap.width, atlas.dirtyBottom() - atlas.dirtyTop(),
                            GL_RGBA, GL_UNSIGNED_BYTE, bitmap.At(0, atlas.dirtyTop()));
        }
        // Must follow the upload, since it drops the record of which rows changed.
        atlas.MarkClean();
    }
};

Renderer::Renderer() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State to delete it, and the header only
// declares that type.
Renderer::~Renderer() = default;

bool Renderer::Initialise(std::string& error) {
    State& s = *state_;
    if (s.ready) return true;
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version) {
        error = "no OpenGL ES context is current";
        return false;
    }
    // The order of these loops fixes each program's index, which MeshDraw::variant uses: the
    // textured programs first, lit variants and then unlit, followed by the same sequence
    // untextured. With 3 light variants, 3 would be textured and unlit, and 4 the first untextured
    // one.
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
    if (!s.uiProgram.Build(shaders::kShaderUiVert, shaders::kShaderUiFrag, "UI", error)) return false;
    s.uiScreen = s.uiProgram.Uniform("uScreen");
    s.uiTexture = s.uiProgram.Uniform("uTexture");

    // One opaque white texel, which leaves a colour unchanged when multiplied with it.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, s.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glGenerateMipmap(GL_TEXTURE_2D);
    glGenTextures(1, &s.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // A bound sampler object overrides the texture's own filter and wrap settings. One texture can
    // therefore repeat across a mesh in the room and be clamped at its edges in the UI.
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

    // Has to exist before the first Mesh or CutMesh, which pass it to SetUpMeshVertexArray.
    glGenBuffers(1, &s.instances);
    glGenVertexArrays(1, &s.uiVao);
    glGenBuffers(1, &s.uiVertices);
    glGenBuffers(1, &s.uiIndices);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiVertices);
    // Unlike the array buffer, this binding is recorded in the vertex array. DrawUi relies on that
    // and binds only uiVao before it fills or uses the indices.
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

    s.ready = true;
    return true;
}

// A host may hand the same layer in again before each frame (the screenshots do): its
// drawings are read again only when they are others.
void Renderer::SetOverlay(OverlayLayer overlay) {
    State& s = *state_;
    // Compared before the move below replaces the old layer. Only the drawings' text counts: a new
    // draw function with the same text takes effect without rasterising anything again.
    if (overlay.drawings != s.overlay.drawings) ++s.overlayDrawingsStamp;
    s.overlay = std::move(overlay);
}

void Renderer::SetDrawingLibrary(std::shared_ptr<DrawingLibrary> library) {
    State& s = *state_;
    s.drawings.Release();
    s.drawings.version = -1;
    s.drawings.library = std::move(library);
    // Null goes back to the content's drawings. Clearing contentLoaded makes the next frame fetch
    // them even if the scene's content is the one read before.
    s.drawingsFromContent = s.drawings.library == nullptr;
    s.contentLoaded = false;
}

void Renderer::SetDrawingCacheFolder(std::string folder, std::string programStamp) {
    State& s = *state_;
    s.drawingCacheFolder = std::move(folder);
    s.drawingCacheStamp = std::move(programStamp);
    // Reaches a default library already in use; one made later gets the folder in
    // LoadContentDrawings. A library the host gave keeps its own setting.
    if (s.drawingsFromContent && s.drawings.library)
        s.drawings.library->SetCacheFolder(s.drawingCacheFolder, s.drawingCacheStamp);
}

void Renderer::SetFont(std::shared_ptr<const Font> font) {
    State& s = *state_;
    s.font = std::move(font);
    s.fontChosen = s.font != nullptr;
    s.list.ForgetLayouts();
    if (s.drawings.library && s.font) s.drawings.library->SetFont(s.font);
}

// Holds until a frame is really drawn: a DrawFrame that returns early, for an empty framebuffer
// say, does not use it up.
void Renderer::SetQuickFirstFrame(bool quick) { state_->quickNextFrame = quick; }

// Switches to a variant of the mesh program, giving it the frame's uniforms the first time
// it is used in the frame; nullptr when the variant does not build (reported once).
MeshProgram* Renderer::State::UseProgram(std::size_t index) {
    MeshProgram& p = *meshPrograms[index];
    if (!p.built) {
        if (p.failed) return nullptr;
        std::string error;
        if (!p.Build(error)) {
            Log::ErrorF("Renderer: meshes lit by {} point lights are not drawn: {}", p.lights, error);
            return nullptr;
        }
    }
    // Comes before the uniforms below, because glUniform calls write to the program in use.
    if (current != &p) {
        glUseProgram(p.program.id());
        current = &p;
    }
    // DrawRoom clears these marks once a frame, so a program used in both the opaque and the
    // blended pass gets the camera, fog and sun only once.
    if (prepared[index]) return &p;
    prepared[index] = true;
    const MeshUniforms& u = p.u;
    const FrameLighting& frame = list.lighting();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(frame.eye));
    glUniform1i(u.texture, 0);
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(frame.ambientSky));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(frame.ambientGround));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(frame.fogColor));
    glUniform2fv(u.fogRange, 1, glm::value_ptr(frame.fogRange));
    glUniform3fv(u.lightDirection, 1, glm::value_ptr(frame.sunDirection));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(frame.sunColor));
    return &p;
}

void Renderer::State::DrawRoom(RenderStats& stats) {
    if (!list.camera()) return;
    const glm::ivec2 framebuffer = list.framebuffer(), roomMin = list.roomMin(), roomSize = list.roomSize();
    bool flush = false;
    if (flushWhileDrawing) {
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        // GL reports 0 samples, not 1, for a framebuffer without multisampling.
        flush = samples <= 1;
    }
    prepared.assign(meshPrograms.size(), false);
    uploaded.assign(meshPrograms.size(), LightSet{});
    current = nullptr;
    boundTexture = 0;
    // The room's rectangle is measured from the top, GL's viewport from the bottom. In a
    // framebuffer 1000 high, a room at y 100 and 700 high starts at 1000 - 100 - 700 = 200.
    glViewport(roomMin.x, framebuffer.y - roomMin.y - roomSize.y, roomSize.x, roomSize.y);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, repeatSampler);
    // Opaque meshes go first and write depth, so that the blended ones after them are hidden where
    // something solid stands in front. Submit draws the runs the list holds at that moment, so
    // each pass needs its own QueueRoom and MakeRuns before it.
    list.QueueRoom(true);
    list.MakeRuns(true);
    Submit(stats, flush);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended meshes are still tested against depth but do not write it, so one does not cut out
    // another drawn after it.
    glDepthMask(GL_FALSE);
    list.QueueRoom(false);
    list.MakeRuns(false);
    Submit(stats, flush);
    // Turned on again because glClear leaves the depth buffer alone while its mask is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // A sampler left on the unit would override the settings of textures the host draws with.
    glBindSampler(0, 0);
    glBindVertexArray(0);
}

// Draws the list's runs, one instanced call each.
void Renderer::State::Submit(RenderStats& stats, bool flush) {
    const std::vector<DrawRun>& runs = list.runs();
    if (runs.empty()) return;
    const std::vector<MeshInstance>& instanceData = list.instances();
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // Replaces the whole store in each pass, so the driver can give new memory instead of waiting
    // for draws that still read the old records.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(MeshInstance)),
                 instanceData.data(), GL_STREAM_DRAW);
    for (const DrawRun& run : runs) {
        const MeshDraw& d = *run.draw;
        MeshProgram* program = UseProgram(d.variant);
        // A variant that did not build loses only its own meshes; the other runs are still drawn.
        if (!program) continue;
        MeshProgram& p = *program;
        const MeshUniforms& u = p.u;
        // Neighbouring draws with the same lights share one upload.
        if (p.lights > 0 && uploaded[d.variant] != d.lights) {
            uploaded[d.variant] = d.lights;
            const std::vector<PointLightData>& lights = list.pointLights();
            glm::vec4 positions[kMaxPointLights];
            glm::vec3 colors[kMaxPointLights];
            // The shader variant has a fixed number of lights, so every slot is filled. With
            // p.lights 4 and 2 lights in the set, slots 2 and 3 get black, which adds nothing. The
            // w component holds one over the range squared: a range of 4 gives 0.0625.
            for (int k = 0; k < p.lights; ++k) {
                if (k < d.lights.count) {
                    const PointLightData& light = lights[static_cast<std::size_t>(d.lights.lights[k])];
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
        if (d.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            boundTexture = d.texture;
        }
        if (d.mesh->doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // A mirroring transform reverses the winding of the triangles; without the switch,
            // culling would remove the faces turned to the viewer.
            glFrontFace(d.mirrored ? GL_CW : GL_CCW);
        }
        // Holds because this State is the list's source of meshes, and both Mesh and CutMesh
        // return a GpuMesh.
        const auto& mesh = static_cast<const GpuMesh&>(*d.mesh);
        // The array buffer bound is no part of a vertex array's state: the instances stay
        // bound from above for every run's attributes.
        glBindVertexArray(mesh.vao);
        // ES 3.0 has no draw call with a first instance, so the attributes are pointed at the
        // run's first record instead. A run from 3 to 8 draws 5 instances, records 3 to 7.
        PointInstanceAttributes(run.first);
        const auto count = static_cast<GLsizei>(run.end - run.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
        // The count is raised before the test, so it is right whether or not flushing is on. It
        // runs on from the opaque pass into the blended one: flushes fall at draws 48, 96 and so
        // on of the frame.
        if (++stats.drawCalls % kPipelinedDraws == 0 && flush) glFlush();
        // A mesh of 36 indices drawn 5 times counts 12 * 5 = 60 triangles.
        stats.triangles += mesh.indexCount / 3 * count;
    }
}

void Renderer::State::DrawUi(RenderStats& stats) {
    const std::vector<UiQuad>& quads = list.quads();
    if (quads.empty()) return;
    UploadAtlas();
    const glm::ivec2 framebuffer = list.framebuffer();
    const Bitmap& atlasBitmap = list.atlas().bitmap();
    UiVertices(quads, glm::vec2(atlasBitmap.width, atlasBitmap.height), uiVertexData);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertexData.size() * sizeof(UiVertex)), uiVertexData.data(),
                 GL_STREAM_DRAW);
    // The indices follow one pattern whatever the quads hold, so they are written again only when
    // there are too few. Quad 1 gets 4, 5, 6 and 4, 6, 7. At least doubling keeps this rare: going
    // from 10 quads to 12 makes room for 20.
    if (uiIndexQuads < quads.size()) {
        uiIndexQuads = std::max<std::size_t>(quads.size(), uiIndexQuads * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(uiIndexQuads * 6);
        for (std::uint32_t q = 0; q < uiIndexQuads; ++q)
            indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
    }
    glViewport(0, 0, framebuffer.x, framebuffer.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(uiProgram.id());
    glUniform2f(uiScreen, static_cast<float>(framebuffer.x), static_cast<float>(framebuffer.y));
    glUniform1i(uiTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    UiBatches(quads, batches);
    for (const UiBatch& batch : batches) {
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        // Glyphs need the sampler without mipmaps, because the atlas has only its base level; the
        // other textures are shrunk to fit and use theirs.
        glBindSampler(0, batch.texture == atlasTexture ? atlasSampler : clampSampler);
        // Batches count in quads, GL in indices and bytes: a batch starting at quad 10 begins 10 *
        // 6 * 4 = 240 bytes into the index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.first * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.uiBatches;
    }
    stats.uiQuads = static_cast<int>(quads.size());
    glBindSampler(0, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void Renderer::DrawFrame(const Scene* scene, glm::ivec2 framebufferSize) {
    // Reset before the early return, so a frame that was not drawn reports zeros.
    stats_ = {};
    State& s = *state_;
    if (!s.ready || framebufferSize.x <= 0 || framebufferSize.y <= 0) return;
    // Comes before both library loads, which pass the chosen font on to the libraries they make.
    s.ChooseFont(scene);
    s.LoadContentDrawings(scene);
    s.views = scene ? scene->runtime().services().views : nullptr;
    s.LoadOverlayDrawings();
    s.cutMeshesUsed = 0;
    DrawList& list = s.list;
    list.Begin(scene, framebufferSize);
    // The whole framebuffer is cleared: bars past the game's rectangle take the scene's own
    // colour, not black.
    glDisable(GL_SCISSOR_TEST);
    // The clear obeys the scissor test and the colour and depth masks, so whatever the host left
    // set is undone first.
    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    const glm::vec4 background = list.background();
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene) list.CollectRoom(*scene);
    list.CollectUi(scene, &s.overlay);
    // Has to stand between collecting and drawing: collecting finds out which drawings are wanted
    // and how large, and the draws need their textures. The quick first frame applies to the
    // scene's drawings only; the overlay's are made without it.
    s.drawings.MakePending(s.quickNextFrame);
    s.overlayDrawings.MakePending();
    s.DrawRoom(stats_);
    s.DrawUi(stats_);
    glDisable(GL_SCISSOR_TEST);  // the host's own drawing and blits must not inherit it
    stats_.meshesDrawn = list.meshesDrawn();
    stats_.cutMeshes = list.cutMeshes();
    stats_.cachedMeshes = static_cast<int>(s.meshes.size());
    stats_.cachedTextures = static_cast<int>(s.drawings.textures.size() + s.overlayDrawings.textures.size());
    stats_.texturePixels = s.drawings.pixels + s.overlayDrawings.pixels;
    s.quickNextFrame = false;
}

}  // namespace engine

#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Font.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/ViewCapture.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// As the mesh shader's ToLinear: gamma 2.
glm::vec3 ToLinear(glm::vec3 c) { return glm::max(c, glm::vec3(0.0f)) * glm::max(c, glm::vec3(0.0f)); }

bool InView(const Frustum& frustum, const glm::vec4& sphere) { return frustum.Touches(glm::vec3(sphere), sphere.w); }

// Where a mesh is (a sphere around it), for choosing its lights.
glm::vec4 BoundingSphere(const glm::mat4& model, const MeshTriangles& shape) {
    const float scale = MaxAxisScale(model);
    return glm::vec4(glm::vec3(model * glm::vec4(shape.centre, 1.0f)), shape.radius * scale);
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

}  // namespace

MeshTriangles BuildTriangles(const MeshParams& params) {
    MeshTriangles shape{BuildMesh(params)};
    shape.centre = (shape.data.boundsMin + shape.data.boundsMax) * 0.5f;
    shape.radius = glm::length(shape.data.boundsMax - shape.data.boundsMin) * 0.5f;
    return shape;
}

Frustum::Frustum(const glm::mat4& m) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
        row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i) planes[i] = raw[i] / glm::max(glm::length(glm::vec3(raw[i])), 1e-12f);
}

bool Frustum::Touches(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

glm::ivec2 PixelsFor(glm::ivec2 full, float fraction) {
    int divisor = 1;
    while (divisor < 64 && !(fraction * static_cast<float>(divisor * 2) > 1.0f)) divisor *= 2;
    return glm::max((full + glm::ivec2(divisor - 1)) / divisor, glm::ivec2(1));
}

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

MeshParams MeshCacheKey(MeshParams p) {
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
            indices.insert(indices.end(),
                           {base, base + static_cast<std::uint32_t>(k), base + static_cast<std::uint32_t>(k + 1)});
    }
}

void ChooseLights(const std::vector<PointLightData>& lights, glm::vec4 sphere, std::vector<int>& chosen) {
    const glm::vec3 centre(sphere);
    const float radius = sphere.w;
    chosen.clear();
    for (std::size_t i = 0; i < lights.size(); ++i) {
        const PointLightData& light = lights[i];
        if (glm::distance(light.position, centre) < light.range + radius) chosen.push_back(static_cast<int>(i));
    }
    if (static_cast<int>(chosen.size()) > kMaxPointLights) {
        std::stable_sort(chosen.begin(), chosen.end(), [&](int a, int b) {
            auto weight = [&](int i) {
                const PointLightData& l = lights[static_cast<std::size_t>(i)];
                return l.strength / (1.0f + glm::distance(l.position, centre));
            };
            return weight(a) > weight(b);
        });
        chosen.resize(kMaxPointLights);
    }
}

void AddSlicedQuads(TextureHandle texture, const DrawingInfo& info, glm::vec2 min, glm::vec2 max, glm::vec4 color,
                    float unit, std::vector<UiQuad>& quads) {
    const glm::vec4 slice = info.slice;
    const glm::vec2 units = info.size;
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
            quads.push_back(
                {texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color});
        }
}

void UiBatches(const std::vector<UiQuad>& quads, std::vector<UiBatch>& batches) {
    batches.clear();
    std::size_t first = 0;
    for (std::size_t i = 1; i <= quads.size(); ++i) {
        if (i < quads.size() && quads[i].texture == quads[first].texture) continue;
        batches.push_back({quads[first].texture, first, i - first});
        first = i;
    }
}

void UiVertices(const std::vector<UiQuad>& quads, glm::vec2 atlasSize, std::vector<UiVertex>& vertices) {
    vertices.clear();
    vertices.reserve(quads.size() * 4);
    for (const UiQuad& q : quads) {
        const glm::vec2 uv0 = q.atlas ? q.uv0 / atlasSize : q.uv0, uv1 = q.atlas ? q.uv1 / atlasSize : q.uv1;
        vertices.push_back({q.p0, uv0, q.color});
        vertices.push_back({{q.p1.x, q.p0.y}, {uv1.x, uv0.y}, q.color});
        vertices.push_back({q.p1, uv1, q.color});
        vertices.push_back({{q.p0.x, q.p1.y}, {uv0.x, uv1.y}, q.color});
    }
}

void DrawList::Begin(const Scene* scene, glm::ivec2 framebuffer) {
    framebuffer_ = framebuffer;
    viewport_ = Viewport::Fit(glm::vec2(framebuffer));
    items_.clear();
    draws_.clear();
    runs_.clear();
    instances_.clear();
    quads_.clear();
    meshesDrawn_ = cutMeshes_ = 0;
    ++frame_;
    ForgetOldShapes();
    // The game's rectangle in whole pixels, so the 3D view and the UI share its edges.
    gameMin_ = glm::ivec2(glm::round(viewport_.offset));
    gameSize_ = glm::max(glm::ivec2(glm::round(viewport_.size())), glm::ivec2(1));
    // The room fills the screen's width: on a screen wider than the game its view goes on
    // at the sides (the camera keeps its vertical field, see Camera::FieldOfViewFor).
    roomMin_ = {0, gameMin_.y};
    roomSize_ = {glm::max(framebuffer_.x, 1), gameSize_.y};
    background_ = {0.0f, 0.0f, 0.0f, 1.0f};
    camera_ = nullptr;
    if (!scene) return;
    // The safe area is the runtime's; the framebuffer has the screen's shape.
    viewport_.safe = scene->runtime().screen().safe;
    camera_ = Camera::Active(*scene);
    const Camera* shown = camera_;
    if (!shown)  // a scene of UI only still has its camera's background
        for (Camera* c : scene->FindObjectsOfType<Camera>())
            if (!shown || c->depth > shown->depth) shown = c;
    if (shown) background_ = shown->backgroundColor;
}

void DrawList::CollectRoom(const Scene& scene) {
    items_.clear();
    if (!camera_) return;
    const float aspect = static_cast<float>(roomSize_.x) / static_cast<float>(roomSize_.y);
    const glm::mat4 viewProjection = camera_->ProjectionMatrix(aspect) * camera_->DrawnViewMatrix();
    const glm::vec3 eye = camera_->DrawnPosition();
    lighting_.viewProjection = viewProjection;
    lighting_.eye = eye;
    const std::vector<Environment*> environments = scene.FindObjectsOfType<Environment>();
    const Environment fallback;
    const Environment& env = environments.empty() ? fallback : *environments.front();
    lighting_.ambientSky = ToLinear(env.ambientColor);
    lighting_.ambientGround = ToLinear(env.GroundColor());
    lighting_.fogColor = ToLinear(env.fogColor);
    lighting_.fogRange = {env.fogStart, env.HasFog() ? env.fogEnd : env.fogStart};

    const DirectionalLight* sun = nullptr;
    float sunStrength = 0.0f;
    for (DirectionalLight* light : scene.FindObjectsOfType<DirectionalLight>()) {
        const float strength = light->intensity * glm::max(light->color.x, glm::max(light->color.y, light->color.z));
        if (!sun || strength > sunStrength) sun = light, sunStrength = strength;
    }
    lighting_.sunDirection = sun ? glm::normalize(sun->transform().forward()) : glm::vec3(0.0f, -1.0f, 0.0f);
    lighting_.sunColor = sun ? ToLinear(sun->color) * sun->intensity : glm::vec3(0.0f);

    pointLights_.clear();
    for (PointLight* light : scene.FindObjectsOfType<PointLight>()) {
        if (light->intensity <= 0.0f || light->range <= 0.0f) continue;
        const glm::vec3 color = ToLinear(light->color) * light->intensity;
        pointLights_.push_back(
            {light->transform().position(), light->range, color, glm::max(color.x, glm::max(color.y, color.z))});
    }

    frustum_ = Frustum(viewProjection);
    const float tanHalfFov = std::tan(glm::radians(camera_->FieldOfViewFor(aspect)) * 0.5f);
    const float pixelsPerHalfHeight = static_cast<float>(roomSize_.y) * 0.5f;
    for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!r->enabled || r->color.w <= 0.0f) continue;
        const glm::mat4 model = r->transform().DrawnToWorld();
        MeshParams params = MeshCacheKey(r->Params());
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
        KeptShape& shape = Shape(params);
        const glm::vec4 sphere = BoundingSphere(model, shape.shape);
        if (!InView(frustum_, sphere)) continue;
        if (!shape.mesh) shape.mesh = &r_.Mesh(params, shape.shape);
        RoomItem item{r, shape.mesh, &shape.shape, nullptr, model, sphere, distance};
        // Only what is in view is rasterised (a room holds many close-ups' art), at about
        // the most texels its nearest point shows per pixel: one repeat of the texture
        // spans at most the object's largest side over its tiling.
        if (DrawnTexture* texture = r_.Texture(DrawingSet::Game, r->texture)) {
            const float nearest = glm::max(glm::distance(eye, glm::vec3(sphere)) - sphere.w, camera_->nearClipPlane);
            const float repeat = glm::max(r->size.x, glm::max(r->size.y, r->size.z)) * scale /
                                 glm::max(glm::min(r->tiling.x, r->tiling.y), 1e-3f);
            const float shown = repeat / (nearest * tanHalfFov) * pixelsPerHalfHeight;
            const glm::ivec2 pixels = texture->info.pixels;
            r_.Want(DrawingSet::Game, *texture, shown / static_cast<float>(glm::max(pixels.x, pixels.y)));
            item.texture = texture;
        }
        items_.push_back(item);
    }
}

DrawList::KeptShape& DrawList::Shape(const MeshParams& params) {
    auto it = shapes_.find(params);
    if (it == shapes_.end()) it = shapes_.emplace(params, KeptShape{BuildTriangles(params)}).first;
    it->second.lastFrame = frame_;
    return it->second;
}

std::size_t DrawList::shapeBytes() const {
    std::size_t bytes = 0;
    for (const auto& [params, kept] : shapes_)
        bytes += kept.shape.data.vertices.size() * sizeof(MeshVertex) +
                 kept.shape.data.indices.size() * sizeof(std::uint32_t);
    return bytes;
}

// Every so often, so that a frame pays for the walk over the shapes only now and then.
void DrawList::ForgetOldShapes() {
    if (frame_ % (kShapeFrames / 4) != 0) return;
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        if (frame_ - it->second.lastFrame < kShapeFrames) {
            ++it;
            continue;
        }
        if (it->second.mesh) r_.ForgetMesh(it->first);
        it = shapes_.erase(it);
    }
}

void DrawList::QueueRoom(bool opaque) {
    draws_.clear();
    pass_.clear();
    if (!camera_) return;
    for (const RoomItem& item : items_) {
        const bool seeThrough = item.renderer->color.w < 0.999f || (item.texture && !item.texture->opaque);
        if (seeThrough != opaque) pass_.push_back(item);
    }
    // Far to near for the see-through ones, so they blend right. The opaque ones are put in
    // their order (runs of one state, nearest first) by MakeRuns.
    if (!opaque)
        std::stable_sort(pass_.begin(), pass_.end(),
                         [](const RoomItem& a, const RoomItem& b) { return a.depth > b.depth; });
    for (const RoomItem& item : pass_) DrawItem(item);
}

// A lit floor or wall is larger than a light's reach: drawn whole, every pixel of it would
// pay for every light that reaches any part of it. Drawn in pieces about a light's range
// across, each piece pays only for the lights near it.
void DrawList::DrawItem(const RoomItem& item) {
    const MeshRenderer& r = *item.renderer;
    const bool flat = r.shape == MeshShape::Plane || r.shape == MeshShape::Quad;
    glm::ivec2 pieces(1);
    glm::vec2 extent(0.0f);
    bool lightsChosen = false;  // chosen_ holds the lights of the whole mesh
    if (flat && !r.unlit && !pointLights_.empty()) {
        ChooseLights(pointLights_, item.sphere, chosen_);
        lightsChosen = true;
        float reach = 1e30f;
        for (int light : chosen_) reach = std::min(reach, pointLights_[static_cast<std::size_t>(light)].range);
        const glm::vec3 across = r.shape == MeshShape::Plane ? glm::vec3(item.model[2]) : glm::vec3(item.model[1]);
        extent = glm::vec2(glm::length(glm::vec3(item.model[0])) * r.size.x,
                           glm::length(across) * (r.shape == MeshShape::Plane ? r.size.z : r.size.y));
        if (!chosen_.empty()) pieces = glm::clamp(glm::ivec2(glm::ceil(extent / reach)), glm::ivec2(1), glm::ivec2(8));
    }
    ++meshesDrawn_;
    // Every piece is oriented as the whole object.
    const glm::mat3 linear(item.model);
    const float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirrored object (negative scale) turns its triangles round.
    const bool mirrored = det < 0.0f;
    if (pieces == glm::ivec2(1)) {
        DrawMesh(item, item.model, normalMatrix, mirrored, {1.0f, 1.0f, 0.0f, 0.0f}, item.sphere, lightsChosen);
        return;
    }
    const glm::vec2 step = 1.0f / glm::vec2(pieces);
    for (int j = 0; j < pieces.y; ++j)
        for (int i = 0; i < pieces.x; ++i) {
            // The piece's centre and size in the mesh's own space; texture rows run from the
            // far edge (plane) or the top (quad), as BuildMesh lays them.
            const float u = (static_cast<float>(i) + 0.5f) * step.x - 0.5f;
            const float v = 0.5f - (static_cast<float>(j) + 0.5f) * step.y;
            const bool plane = r.shape == MeshShape::Plane;
            const glm::vec3 centre =
                plane ? glm::vec3(u * r.size.x, 0.0f, v * r.size.z) : glm::vec3(u * r.size.x, v * r.size.y, 0.0f);
            const glm::vec3 scale = plane ? glm::vec3(step.x, 1.0f, step.y) : glm::vec3(step.x, step.y, 1.0f);
            glm::mat4 piece = glm::translate(item.model, centre);
            piece = glm::scale(piece, scale);
            const glm::vec4 sphere(glm::vec3(piece[3]), 0.5f * glm::length(extent * step));
            if (!InView(frustum_, sphere)) continue;
            DrawMesh(item, piece, normalMatrix, mirrored,
                     {step.x, step.y, static_cast<float>(i) * step.x, static_cast<float>(j) * step.y}, sphere, false);
        }
}

// model places the triangles; normalMatrix (the whole object's) orients their normals; uv
// picks the part of the texture (scale, offset) before the mesh's tiling; the lights are
// those reaching the sphere around what is drawn (already in chosen_ when lightsChosen).
void DrawList::DrawMesh(const RoomItem& item, const glm::mat4& model, const glm::mat3& normalMatrix, bool mirrored,
                        glm::vec4 uv, glm::vec4 sphere, bool lightsChosen) {
    const MeshRenderer& r = *item.renderer;
    MeshDraw draw;
    draw.mesh = item.mesh;
    const TextureHandle white = r_.WhiteTexture();
    draw.texture = item.texture && item.texture->id ? item.texture->id : white;
    draw.variant = kUnlitVariant;
    if (!r.unlit) {
        if (!lightsChosen) ChooseLights(pointLights_, sphere, chosen_);
        draw.variant = 0;
        while (kLightVariants[draw.variant] < static_cast<int>(chosen_.size())) ++draw.variant;
        draw.lights.count = static_cast<int>(chosen_.size());
        std::copy(chosen_.begin(), chosen_.end(), draw.lights.lights.begin());
    }
    if (draw.texture == white) draw.variant += kLightVariantCount + 1;
    draw.mirrored = mirrored;
    draw.depth = glm::distance(lighting_.eye, glm::vec3(sphere));
    draw.instance.model = model;
    draw.instance.normalMatrix = normalMatrix;
    draw.instance.color = r.color;
    draw.instance.uvTransform = glm::vec4(glm::vec2(uv) * r.tiling, glm::vec2(uv.z, uv.w) * r.tiling);
    draw.instance.material = {r.specular, glm::max(r.shininess, 1.0f)};
    if (!CutAtEyePlane(draw, *item.shape, sphere)) return;
    draws_.push_back(draw);
}

// A draw whose sphere reaches the eye plane is drawn from its triangles cut there, in world
// space (see kEyePlaneCut); false when nothing of it is left in front.
bool DrawList::CutAtEyePlane(MeshDraw& draw, const MeshTriangles& shape, glm::vec4 sphere) {
    const glm::mat4& vp = lighting_.viewProjection;
    const glm::vec4 wRow(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    const float wMin = kEyePlaneCut * camera_->nearClipPlane;
    const float reach = sphere.w * glm::length(glm::vec3(wRow));
    const float wCentre = glm::dot(wRow, glm::vec4(glm::vec3(sphere), 1.0f));
    if (wCentre - reach >= wMin) return true;
    if (wCentre + reach < wMin) return false;
    ClipToEyeSide(shape.data, draw.instance.model, draw.instance.normalMatrix, wRow, wMin, cutVertices_, cutIndices_);
    if (cutIndices_.empty()) return false;
    draw.mesh = &r_.CutMesh(*draw.mesh, cutVertices_, cutIndices_);
    // Already in the world; the winding stays the placed triangles' own (mirrored or not).
    draw.instance.model = glm::mat4(1.0f);
    draw.instance.normalMatrix = glm::mat3(1.0f);
    ++cutMeshes_;
    return true;
}

// byState: the order may change to make the runs longer (opaque meshes); the runs of each
// program are then drawn nearest first, each near to far within, so that much of what lies
// behind fails the depth test before it is shaded. Programs stay together: on llvmpipe a
// switch costs the submitting thread, which bounds the frame, more than a stricter order
// saves the rasteriser.
void DrawList::MakeRuns(bool byState) {
    runs_.clear();
    instances_.clear();
    std::vector<MeshDraw>& draws = draws_;
    if (draws.empty()) return;
    if (byState)
        std::stable_sort(draws.begin(), draws.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.Before(b); });
    for (std::size_t first = 0, end = 0; first < draws.size(); first = end) {
        end = first + 1;
        while (end < draws.size() && draws[end].SameState(draws[first])) ++end;
        runs_.push_back({draws[first].depth, first, end, &draws[first]});
    }
    if (byState)
        std::stable_sort(runs_.begin(), runs_.end(), [](const DrawRun& a, const DrawRun& b) {
            return std::tie(a.draw->variant, a.depth) < std::tie(b.draw->variant, b.depth);
        });
    instances_.reserve(draws.size());
    for (DrawRun& run : runs_) {
        const std::size_t first = instances_.size();
        for (std::size_t i = run.first; i < run.end; ++i) instances_.push_back(draws[i].instance);
        run.first = first;
        run.end = instances_.size();
    }
}

void ClipQuads(std::vector<UiQuad>& quads, std::size_t from, glm::vec2 min, glm::vec2 max) {
    std::size_t kept = from;
    for (std::size_t i = from; i < quads.size(); ++i) {
        UiQuad q = quads[i];
        const glm::vec2 p0 = glm::max(q.p0, min);
        const glm::vec2 p1 = glm::min(q.p1, max);
        if (p0.x >= p1.x || p0.y >= p1.y) continue;
        // The texture is cut where the quad is, in proportion.
        const glm::vec2 size = q.p1 - q.p0;
        const glm::vec2 uvPerPixel = (q.uv1 - q.uv0) / glm::max(size, glm::vec2(1e-6f));
        q.uv0 += (p0 - q.p0) * uvPerPixel;
        q.uv1 -= (q.p1 - p1) * uvPerPixel;
        q.p0 = p0;
        q.p1 = p1;
        quads[kept++] = q;
    }
    quads.resize(kept);
}

void DrawList::CollectUi(const Scene* scene, const OverlayLayer* overlay) {
    // Emptying a full glyph atlas moves glyphs already placed this frame, the overlay's
    // labels' too: lay the frame out once more (it happens only when the atlas is at its
    // largest).
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int clears = atlas_.clears();
        quads_.clear();
        labels_ = 0;
        if (scene) CollectCanvases(*scene);
        if (overlay && overlay->draw) overlay->draw(*this);
        if (atlas_.clears() == clears) break;
    }
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (!it->second.used)
            it = layouts_.erase(it);
        else
            (it++)->second.used = false;
    }
    labelLayouts_.resize(labels_);
}

void DrawList::CollectCanvases(const Scene& scene) {
    ForEachGraphicInDrawOrder(scene, [&](Graphic& graphic, const UiRect& rect, const UiRect* clip, Canvas& canvas) {
        if (graphic.color.w <= 0.0f) return;
        auto toScreen = [&](const UiRect& r, glm::vec2& min, glm::vec2& max) {
            const glm::vec2 a = viewport_.ReferenceToScreen(CanvasToReference(canvas, r.min));
            const glm::vec2 b = viewport_.ReferenceToScreen(CanvasToReference(canvas, r.max));
            min = glm::min(a, b);
            max = glm::max(a, b);
        };
        glm::vec2 min;
        glm::vec2 max;
        toScreen(rect, min, max);
        // Canvas units -> screen pixels.
        const float unit = viewport_.scale / canvas.UnitsPerReference();
        const std::size_t from = quads_.size();
        if (auto* image = dynamic_cast<Image*>(&graphic))
            AddImage(*image, min, max, unit);
        else if (auto* text = dynamic_cast<Text*>(&graphic))
            AddText(*text, min, max, unit);
        if (clip) {
            glm::vec2 clipMin;
            glm::vec2 clipMax;
            toScreen(*clip, clipMin, clipMax);
            ClipQuads(quads_, from, clipMin, clipMax);
        }
    });
}

void DrawList::AddImage(const Image& image, glm::vec2 min, glm::vec2 max, float unit) {
    const glm::vec4 color = Premultiplied(image.color);
    if (image.sprite.starts_with(kPictureSpritePrefix)) {
        // A picture stretched over the rect; nothing while none is put under its name.
        if (const TextureHandle picture = r_.Picture(image.sprite))
            quads_.push_back({picture, min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, color});
        return;
    }
    if (image.extend && max.x > min.x && max.y > min.y) {
        AddExtended(image.sprite, min, max, color);
        return;
    }
    AddSprite(DrawingSet::Game, image.sprite, min, max, color, unit);
}

// The drawing over the whole screen, in its place over [min, max]: past its edges its
// border pixels continue (the sampler clamps).
void DrawList::AddExtended(const std::string& name, glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    const glm::vec2 screenMax(framebuffer_);
    DrawnTexture* texture = r_.Texture(DrawingSet::Game, name);
    if (!texture) {
        quads_.push_back({r_.WhiteTexture(), {0.0f, 0.0f}, screenMax, {0.5f, 0.5f}, {0.5f, 0.5f}, color});
        return;
    }
    const glm::vec2 size = max - min;
    r_.Want(DrawingSet::Game, *texture,
            glm::max(size.x / static_cast<float>(texture->info.pixels.x),
                     size.y / static_cast<float>(texture->info.pixels.y)));
    quads_.push_back({texture->id, {0.0f, 0.0f}, screenMax, -min / size, (screenMax - min) / size, color});
}

// A drawing stretched over the rect; one with nine-slice borders keeps its corners at their
// size (one drawing unit = one canvas unit) and stretches the middle.
void DrawList::AddSprite(DrawingSet set, const std::string& name, glm::vec2 min, glm::vec2 max, glm::vec4 color,
                         float unit) {
    DrawnTexture* texture = r_.Texture(set, name);
    if (!texture) {
        quads_.push_back({r_.WhiteTexture(), min, max, {0.5f, 0.5f}, {0.5f, 0.5f}, color});
        return;
    }
    // The pixels it takes on screen; for a nine-sliced one, its corners' (the middle only
    // stretches).
    const glm::vec2 shown = texture->info.HasSlice() ? texture->info.size * unit : glm::abs(max - min);
    const glm::vec2 fraction = shown / glm::vec2(texture->info.pixels);
    r_.Want(set, *texture, glm::max(fraction.x, fraction.y));
    if (!texture->info.HasSlice()) {
        quads_.push_back({texture->id, min, max, {0.0f, 0.0f}, {1.0f, 1.0f}, color});
        return;
    }
    AddSlicedQuads(texture->id, texture->info, min, max, color, unit, quads_);
}

// The layout kept in cached, laid out again when what it was made from has changed.
const TextLayout& DrawList::Layout(CachedLayout& cached, const std::string& text, int pixelSize, glm::vec2 box,
                                   TextAnchor anchor, const Font& font) {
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
    return cached.layout;
}

void DrawList::AddText(const Text& text, glm::vec2 min, glm::vec2 max, float unit) {
    if (text.text.empty()) return;
    const Font* font = r_.TextFont();
    if (!font) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.ShownFontSize() * unit)));
    const TextLayout& layout = Layout(layouts_[&text], text.text, pixelSize, max - min, text.alignment, *font);
    AddGlyphs(layout, *font, pixelSize, min, Premultiplied(text.color));
}

void DrawList::AddGlyphs(const TextLayout& layout, const Font& font, int pixelSize, glm::vec2 origin, glm::vec4 color) {
    // Glyphs sit on whole pixels: rasterised for the pen on a pixel corner, they stay crisp.
    const glm::vec2 base = glm::round(origin);
    const TextureHandle atlasTexture = r_.AtlasTexture();
    for (const PlacedGlyph& g : layout.glyphs) {
        const GlyphAtlas::Slot* slot = atlas_.Get(font, g.glyph, pixelSize);
        if (!slot || slot->size.x == 0) continue;
        const glm::vec2 p0 = base + glm::round(g.pen) + glm::vec2(slot->offset);
        quads_.push_back({atlasTexture, p0, p0 + glm::vec2(slot->size), glm::vec2(slot->origin),
                          glm::vec2(slot->origin + slot->size), color, true});
    }
}

void DrawList::Fill(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    quads_.push_back({r_.WhiteTexture(), min, max, {0.5f, 0.5f}, {0.5f, 0.5f}, Premultiplied(color)});
}

void DrawList::Sprite(const std::string& drawing, glm::vec2 min, glm::vec2 max, glm::vec4 color, float unit) {
    AddSprite(DrawingSet::Overlay, drawing, min, max, Premultiplied(color), unit);
}

void DrawList::Label(const std::string& text, glm::vec2 min, glm::vec2 max, float pixels, glm::vec4 color,
                     TextAnchor anchor) {
    const Font* font = r_.TextFont();
    if (!font) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(pixels)));
    // A layer gives its labels in the same order each frame: the nth label keeps the nth
    // layout, laid out again only when it shows something else.
    if (labels_ == labelLayouts_.size()) labelLayouts_.emplace_back();
    const TextLayout& layout = Layout(labelLayouts_[labels_++], text, pixelSize, max - min, anchor, *font);
    AddGlyphs(layout, *font, pixelSize, min, Premultiplied(color));
}

}  // namespace engine

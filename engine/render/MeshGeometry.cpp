/*
 * Builds the triangle mesh of a parametric shape: positions, normals, texture coordinates, indices
 * and bounds. BuildMesh clamps the parameters and calls one generator, which appends to the mesh
 * through MeshBuilder. The generators pay no heed to triangle order; DropDegenerate and FixWinding
 * then clean up the index list as a whole. FixWinding goes by the vertex normals, so a new
 * generator must give normals that point outward. Texture v is 0 at the top of the image
 * throughout.
 */
#include "engine/render/MeshGeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Appends to a mesh it does not own. Indices count from the start of the whole mesh, so several
// grids and caps can follow one another.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        mesh_.vertices.push_back({position, normal, uv});
        return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // a b / d c as seen on the surface: two triangles.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of (columns + 1) x (rows + 1) vertices from at(column, row), stitched row by row.
    void Grid(int columns, int rows, const std::function<MeshVertex(int, int)>& at) {
        // Taken before the vertices are added, so the indices are right when the mesh already
        // holds other parts. With 2 columns, 1 row and first = 0 the stride is 3 and the quads are
        // 0 1 4 3 and 1 2 5 4.
        const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
        for (int row = 0; row <= rows; ++row)
            for (int column = 0; column <= columns; ++column) mesh_.vertices.push_back(at(column, row));
        const auto stride = static_cast<std::uint32_t>(columns + 1);
        for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(rows); ++row)
            for (std::uint32_t column = 0; column < static_cast<std::uint32_t>(columns); ++column) {
                const std::uint32_t a = first + row * stride + column;
                Quad(a, a + 1, a + 1 + stride, a + stride);
            }
    }

private:
    MeshData& mesh_;
};

// The on-screen right of a face seen from outside, for texture coordinates that read the
// right way round (left-handed axes: right = up x view direction).
glm::vec3 RightOf(glm::vec3 normal, glm::vec3 up) { return glm::cross(up, -normal); }

// For a face with outward normal n: the direction drawn as "up" in its texture.
glm::vec3 UpOf(glm::vec3 normal) {
    // Y cannot be the up of a face that looks along Y: the cross product in RightOf would be zero.
    // With these choices right is +X on both the top and the bottom face.
    if (normal.y > 0.5f) return {0.0f, 0.0f, 1.0f};
    if (normal.y < -0.5f) return {0.0f, 0.0f, -1.0f};
    return {0.0f, 1.0f, 0.0f};
}

constexpr glm::vec3 kFaceNormals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// One flat rectangle: centre, outward normal, half extents along its right and up.
void FlatRect(MeshBuilder& b, glm::vec3 centre, glm::vec3 normal, glm::vec3 right, glm::vec3 up, glm::vec2 half) {
    // One cell, so s and t are only 0 or 1 and map to -1 or 1 along right and up. Row 0 is the
    // upper edge, where t = 0.
    b.Grid(1, 1, [&](int column, int row) {
        const float s = static_cast<float>(column), t = static_cast<float>(row);
        const glm::vec3 p = centre + right * (half.x * (2.0f * s - 1.0f)) + up * (half.y * (1.0f - 2.0f * t));
        return MeshVertex{p, normal, {s, t}};
    });
}

void Box(MeshBuilder& b, glm::vec3 half) {
    // Faces share no vertices: each has its own four, which keeps the normals flat and the edges
    // sharp.
    for (glm::vec3 n : kFaceNormals) {
        const glm::vec3 up = UpOf(n), right = RightOf(n, up);
        // right and up lie along axes, so the dot product with their absolute value picks one half
        // extent. For half (1, 2, 3) and the +X face, right is +Z and up is +Y, which gives (3,
        // 2).
        FlatRect(b, n * half, n, right, up, {glm::dot(glm::abs(right), half), glm::dot(glm::abs(up), half)});
    }
}

// Coordinates along one axis of a rounded box's face, from -half to +half: even steps of
// angle over each rounded edge (which this face shares with its neighbour) and one span
// across the flat middle.
std::vector<float> RoundedAxis(float half, float radius, int steps) {
    // The tangent turns equal angles into distances on the flat face, and ends at tan 45 degrees =
    // 1, exactly on the edge. Half 1, radius 0.2 and 2 steps give about -1, -0.883, -0.8, 0.8,
    // 0.883, 1.
    const float inner = half - radius;
    std::vector<float> out;
    for (int i = steps; i >= 1; --i)
        out.push_back(-inner - radius * std::tan(kPi * 0.25f * static_cast<float>(i) / static_cast<float>(steps)));
    out.push_back(-inner);
    // With the radius equal to half there is no flat middle, and a second point at 0 would only
    // make a column of no width.
    if (inner > 0.0f) out.push_back(inner);
    for (int i = 1; i <= steps; ++i)
        out.push_back(inner + radius * std::tan(kPi * 0.25f * static_cast<float>(i) / static_cast<float>(steps)));
    return out;
}

void RoundedBox(MeshBuilder& b, glm::vec3 half, float radius, int segments) {
    // A face covers 45 degrees of each rounded edge, an eighth of a circle: 32 segments give 4
    // steps.
    const int steps = std::max(1, segments / 8);
    const glm::vec3 inner = half - glm::vec3(radius);
    for (glm::vec3 n : kFaceNormals) {
        const glm::vec3 up = UpOf(n), right = RightOf(n, up);
        const glm::vec2 faceHalf{glm::dot(glm::abs(right), half), glm::dot(glm::abs(up), half)};
        const std::vector<float> us = RoundedAxis(faceHalf.x, radius, steps);
        const std::vector<float> vs = RoundedAxis(faceHalf.y, radius, steps);
        b.Grid(static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1, [&](int column, int row) {
            // The rows run from the top down while vs runs upward, so it is read backwards.
            const float u = us[column], v = vs[vs.size() - 1 - row];
            // A point on the unrounded box's face, pulled onto the rounded surface around
            // the inner box it is nearest to.
            const glm::vec3 onBox = n * half + right * u + up * v;
            // In the flat middle only the part along n is clamped off, so the point stays on the
            // face. On an edge with half 1 and radius 0.2, the point (1, 0, 1) has its core at
            // (0.8, 0, 0.8) and is pulled in to about (0.941, 0, 0.941). The neighbouring face
            // computes the same point and normal there, so the two meet without a gap or a visible
            // seam.
            const glm::vec3 core = glm::clamp(onBox, -inner, inner);
            const glm::vec3 out = onBox - core;
            const glm::vec3 normal = glm::length(out) > 1e-6f ? glm::normalize(out) : n;
            return MeshVertex{core + normal * radius,
                              normal,
                              {(u + faceHalf.x) / (2.0f * faceHalf.x), 1.0f - (v + faceHalf.y) / (2.0f * faceHalf.y)}};
        });
    }
}

// Cylinders and cones: an elliptic base of radii (rx, rz) at -h/2 and a top `top` times
// that at +h/2, with flat caps where the ends have an area.
void Frustum(MeshBuilder& b, glm::vec2 radii, float height, float top, int segments) {
    const float h = height * 0.5f;
    auto ring = [&](float a, float scale, float y) {
        return glm::vec3(std::cos(a) * radii.x * scale, y, std::sin(a) * radii.y * scale);
    };
    // The last column repeats the first one's place with u = 0 instead of 1; sharing those
    // vertices would squeeze the whole texture backwards into the last segment.
    b.Grid(segments, 1, [&](int column, int row) {
        const float a = 2.0f * kPi * static_cast<float>(column) / static_cast<float>(segments);
        const glm::vec3 base = ring(a, 1.0f, -h), apex = ring(a, top, h);
        // The direction in which the base ellipse runs at this angle. Crossed with the line from
        // base to top it gives the normal of the slanted side, for unequal radii too.
        const glm::vec3 around(-std::sin(a) * radii.x, 0.0f, std::cos(a) * radii.y);
        glm::vec3 normal = glm::cross(apex - base, around);
        const glm::vec3 radial(std::cos(a), 0.0f, std::sin(a));
        // The cross product's sign is not relied on: the normal is turned to the side away from
        // the axis, as FixWinding needs.
        if (glm::dot(normal, radial) < 0.0f) normal = -normal;
        normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : radial;
        // Texture: once around (u), top of the image at the top (v = 0).
        return MeshVertex{row == 0 ? apex : base,
                          normal,
                          {1.0f - static_cast<float>(column) / static_cast<float>(segments), static_cast<float>(row)}};
    });
    // A fan around a centre vertex. It makes its own rim vertices, since the side's have other
    // normals and texture coordinates.
    auto cap = [&](float y, float scale, glm::vec3 normal) {
        const std::uint32_t centre = b.Vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        std::uint32_t first = 0;
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            // The factor -normal.y mirrors v between the caps, so that up in the image is +Z on
            // the top and -Z on the bottom, as in UpOf.
            const std::uint32_t v =
                b.Vertex(ring(a, scale, y), normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a) * -normal.y});
            // The first pass has no earlier rim vertex to join to. The last pass returns to the
            // starting angle and closes the fan.
            if (i > 0) b.Triangle(centre, first, v);
            first = v;
        }
    };
    cap(-h, 1.0f, {0.0f, -1.0f, 0.0f});
    // A pointed cone has no area at the top.
    if (top > 1e-4f) cap(h, top, {0.0f, 1.0f, 0.0f});
}

void Sphere(MeshBuilder& b, glm::vec3 radii, int segments) {
    // Pole to pole is half a turn, so half the segments give steps of about the same angle as
    // around. At least 2 rings are needed for a row between the poles.
    const int rings = std::max(2, segments / 2);
    b.Grid(segments, rings, [&](int column, int row) {
        const float longitude = 2.0f * kPi * static_cast<float>(column) / static_cast<float>(segments);
        const float latitude = kPi * static_cast<float>(row) / static_cast<float>(rings);  // 0 at the top
        const glm::vec3 unit(std::sin(latitude) * std::cos(longitude), std::cos(latitude),
                             std::sin(latitude) * std::sin(longitude));
        glm::vec3 normal = unit / (radii * radii);
        normal = glm::length(normal) > 1e-12f ? glm::normalize(normal) : unit;
        return MeshVertex{unit * radii,
                          normal,
                          {1.0f - static_cast<float>(column) / static_cast<float>(segments),
                           static_cast<float>(row) / static_cast<float>(rings)}};
    });
}

void TorusSegment(MeshBuilder& b, float ringRadius, float tubeRadius, float arcDegrees, int segments) {
    const float arc = glm::radians(arcDegrees);
    // The segments are for a full circle and an arc gets its share: of 32, 90 degrees get 8. 20
    // degrees would get 2 and are raised to 3.
    const int around = std::max(3, static_cast<int>(std::ceil(static_cast<float>(segments) * arcDegrees / 360.0f)));
    const int tube = std::max(3, segments / 2);
    // phi runs along the arc in the XZ plane, from +X towards +Z, and theta around the tube. The
    // normal is optional because the end caps use one flat normal of their own.
    auto point = [&](float phi, float theta, glm::vec3* normal) {
        const glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        const glm::vec3 dir = radial * std::cos(theta) + glm::vec3(0.0f, std::sin(theta), 0.0f);
        if (normal) *normal = dir;
        return radial * ringRadius + dir * tubeRadius;
    };
    b.Grid(around, tube, [&](int column, int row) {
        const float phi = arc * static_cast<float>(column) / static_cast<float>(around);
        const float theta = 2.0f * kPi * static_cast<float>(row) / static_cast<float>(tube);
        glm::vec3 normal;
        const glm::vec3 p = point(phi, theta, &normal);
        return MeshVertex{p,
                          normal,
                          {static_cast<float>(column) / static_cast<float>(around),
                           static_cast<float>(row) / static_cast<float>(tube)}};
    });
    // A full ring meets itself and has no ends to close; the margin allows for rounding in the
    // angle.
    if (arcDegrees >= 359.99f) return;
    for (float phi : {0.0f, arc}) {
        const glm::vec3 tangent(-std::sin(phi), 0.0f, std::cos(phi));
        // The tangent points the way phi grows, so the start cap faces against it and the end cap
        // along it. The exact comparison works because the start is the literal 0 and BuildMesh
        // keeps the arc at 1 degree or more.
        const glm::vec3 normal = phi == 0.0f ? -tangent : tangent;
        const std::uint32_t centre =
            b.Vertex(glm::vec3(std::cos(phi), 0.0f, std::sin(phi)) * ringRadius, normal, {0.5f, 0.5f});
        std::uint32_t previous = 0;
        for (int i = 0; i <= tube; ++i) {
            const float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(tube);
            const std::uint32_t v = b.Vertex(point(phi, theta, nullptr), normal,
                                             {0.5f + 0.5f * std::cos(theta), 0.5f - 0.5f * std::sin(theta)});
            if (i > 0) b.Triangle(centre, previous, v);
            previous = v;
        }
    }
}

// Winds every triangle counter-clockwise on screen when seen from where its normals point
// (left-handed axes: the right-handed cross product of its edges points away from the
// viewer), whatever order the generators above produced.
void FixWinding(MeshData& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        // The normals of all three corners are summed, as on a curved surface a single one may
        // lean away from the triangle's own direction. For corners (0,0,0), (1,0,0), (0,1,0) the
        // cross product is +Z; if the normals are +Z as well, the last two corners are swapped.
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) > 0.0f) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
    }
}

// Degenerate triangles (two corners at one place: a cone's apex, a sphere's poles) add
// nothing but work.
void DropDegenerate(MeshData& mesh) {
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        // The length is twice the triangle's area. Only indices are dropped; the vertices stay, so
        // the remaining indices need no renumbering.
        if (glm::length(glm::cross(b - a, c - a)) <= 1e-12f) continue;
        kept.insert(kept.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    }
    mesh.indices = std::move(kept);
}

}  // namespace

MeshData BuildMesh(const MeshParams& params) {
    MeshData mesh;
    MeshBuilder b(mesh);
    // A negative size counts as its absolute value. Zero is raised to a tiny extent, because
    // generators divide by the half extents.
    const glm::vec3 size = glm::max(glm::abs(params.size), glm::vec3(1e-4f));
    const glm::vec3 half = size * 0.5f;
    // Fewer than 3 segments enclose no area, and the upper limit bounds the vertex count.
    const int segments = std::clamp(params.segments, 3, 128);
    switch (params.shape) {
        case MeshShape::Box:
            Box(b, half);
            break;
        case MeshShape::RoundedBox: {
            // A radius above the smallest half extent would make the inner box negative and its
            // clamp range inverted. For a size of (2, 1, 4) the limit is 0.5.
            const float radius = std::clamp(params.radius, 0.0f, std::min({half.x, half.y, half.z}));
            if (radius <= 1e-5f)
                Box(b, half);
            else
                RoundedBox(b, half, radius, segments);
            break;
        }
        case MeshShape::Cylinder:
            Frustum(b, {half.x, half.z}, size.y, 1.0f, segments);
            break;
        case MeshShape::Cone:
            // 0 gives a point, 1 the same shape as a cylinder, and above 1 it widens upwards.
            Frustum(b, {half.x, half.z}, size.y, std::clamp(params.top, 0.0f, 4.0f), segments);
            break;
        case MeshShape::Sphere:
            Sphere(b, half, segments);
            break;
        case MeshShape::Plane:
            // Lies flat facing +Y, measured by size.x and size.z; size.y is not used.
            FlatRect(b, glm::vec3(0.0f), {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {half.x, half.z});
            mesh.doubleSided = true;
            break;
        case MeshShape::Quad:
            // Stands upright facing -Z, measured by size.x and size.y.
            FlatRect(b, glm::vec3(0.0f), {0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {half.x, half.y});
            mesh.doubleSided = true;
            break;
        case MeshShape::TorusSegment: {
            // The radius to the middle of the tube, not to the outer edge: size.x = 2 with a tube
            // of 0.25 reaches 1.25 from the centre.
            const float ring = half.x;
            // A tube thicker than the ring's radius would pass through the centre and out on the
            // other side.
            const float tube = std::clamp(params.radius, 1e-4f, std::max(ring, 1e-4f));
            TorusSegment(b, ring, tube, std::clamp(params.arc, 1.0f, 360.0f), segments);
            break;
        }
    }
    // Dropped first, since a triangle without area has no facing for FixWinding to judge.
    DropDegenerate(mesh);
    FixWinding(mesh);
    if (!mesh.vertices.empty()) {
        // Starts from a real vertex, not from zero: a short torus arc lies away from the origin,
        // and its bounds must not stretch to it.
        mesh.boundsMin = mesh.boundsMax = mesh.vertices.front().position;
        for (const MeshVertex& v : mesh.vertices) {
            mesh.boundsMin = glm::min(mesh.boundsMin, v.position);
            mesh.boundsMax = glm::max(mesh.boundsMax, v.position);
        }
    }
    return mesh;
}

std::size_t MeshParamsHash::operator()(const MeshParams& p) const {
    std::size_t h = std::hash<int>()(static_cast<int>(p.shape));
    // Each step depends on the hash so far, so the order of the fields counts and sizes (1, 2, 3)
    // and (3, 2, 1) normally differ. A field that takes part in equality may be left out here, but
    // one that does not must never be mixed in, or equal keys could hash differently.
    auto mix = [&h](float v) {
        h ^= std::hash<float>()(v) + static_cast<std::size_t>(0x9e3779b9u) + (h << 6) + (h >> 2);
    };
    mix(p.size.x);
    mix(p.size.y);
    mix(p.size.z);
    mix(p.radius);
    mix(p.arc);
    mix(p.top);
    mix(static_cast<float>(p.segments));
    return h;
}

}  // namespace engine

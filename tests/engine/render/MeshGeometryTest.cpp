#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/render/MeshGeometry.h"

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// Volume enclosed by the triangles (divergence theorem). Triangles wound counter-clockwise
// on screen in left-handed axes have right-handed normals pointing inwards, so an
// outward-facing closed mesh gives a negative sum.
float EnclosedVolume(const MeshData& mesh) {
    double sum = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        sum += glm::dot(a, glm::cross(b, c));
    }
    return static_cast<float>(-sum / 6.0);
}

struct ShapeCase {
    const char* name;
    MeshParams params;
    float volume;     // 0: an open surface
    float tolerance;  // relative, for the faceted round shapes
};

MeshParams Params(MeshShape shape, glm::vec3 size, float radius = 0.1f, float arc = 360.0f, float top = 0.0f,
                  int segments = 48) {
    return {shape, size, radius, arc, top, segments};
}

const ShapeCase kShapes[] = {
    {"box", Params(MeshShape::Box, {2, 3, 4}), 24.0f, 1e-4f},
    {"sphere", Params(MeshShape::Sphere, {2, 2, 2}), 4.0f / 3.0f * kPi, 0.02f},
    {"ellipsoid", Params(MeshShape::Sphere, {2, 1, 4}), 4.0f / 3.0f * kPi * 1 * 0.5f * 2, 0.02f},
    {"cylinder", Params(MeshShape::Cylinder, {1, 2, 1}), kPi * 0.25f * 2.0f, 0.01f},
    {"cone", Params(MeshShape::Cone, {1, 2, 1}), kPi * 0.25f * 2.0f / 3.0f, 0.01f},
    // A frustum: h pi (R^2 + R r + r^2) / 3 with R = 0.5, r = 0.25.
    {"frustum", Params(MeshShape::Cone, {1, 2, 1}, 0.1f, 360.0f, 0.5f), 2.0f * kPi*(0.25f + 0.125f + 0.0625f) / 3.0f,
     0.01f},
    // A box with rounded edges is its inner box grown by a ball of the radius: for an inner
    // cube of side a, a^3 + 6 a^2 r + 3 pi a r^2 + 4/3 pi r^3.
    {"roundedBox", Params(MeshShape::RoundedBox, {2, 2, 2}, 0.5f), 1.0f + 3.0f + 0.75f * kPi + kPi / 6.0f, 0.01f},
    // Half a torus: pi^2 R r^2 (a whole one is 2 pi^2 R r^2), with capped ends.
    {"torusSegment", Params(MeshShape::TorusSegment, {2, 1, 2}, 0.25f, 180.0f), kPi* kPi * 1.0f * 0.0625f, 0.02f},
    {"plane", Params(MeshShape::Plane, {2, 1, 3}), 0.0f, 0.0f},
    {"quad", Params(MeshShape::Quad, {2, 3, 1}), 0.0f, 0.0f},
};

}  // namespace

TEST(MeshGeometry, ShapesAreClosedFacingOutwardsAndFillTheirSize) {
    for (const ShapeCase& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const MeshData mesh = BuildMesh(shape.params);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
        for (const MeshVertex& v : mesh.vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            ASSERT_GE(v.uv.x, -1e-5f);
            ASSERT_LE(v.uv.x, 1.0f + 1e-5f);
            ASSERT_GE(v.uv.y, -1e-5f);
            ASSERT_LE(v.uv.y, 1.0f + 1e-5f);
        }
        if (shape.volume > 0.0f) {
            // Right size, no missing faces or caps, every triangle facing out.
            EXPECT_NEAR(EnclosedVolume(mesh), shape.volume, shape.volume * shape.tolerance);
            EXPECT_FALSE(mesh.doubleSided);
        } else {
            EXPECT_TRUE(mesh.doubleSided);
        }
        // Every triangle agrees with its normals about which side is the front.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            ASSERT_LE(
                glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal),
                0.0f);
        }
    }
}

TEST(MeshGeometry, BoundsMatchTheSize) {
    const glm::vec3 size(2, 3, 4);
    for (MeshShape shape :
         {MeshShape::Box, MeshShape::RoundedBox, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone}) {
        const MeshData mesh = BuildMesh(Params(shape, size, 0.3f));
        EXPECT_NEAR(mesh.boundsMin.x, -1.0f, 1e-3f);
        EXPECT_NEAR(mesh.boundsMax.y, 1.5f, 1e-3f);
        EXPECT_NEAR(mesh.boundsMin.z, -2.0f, 1e-3f);
    }
    const MeshData plane = BuildMesh(Params(MeshShape::Plane, size));
    EXPECT_EQ(plane.boundsMin, glm::vec3(-1, 0, -2));
    EXPECT_EQ(plane.boundsMax, glm::vec3(1, 0, 2));
}

TEST(MeshGeometry, TexturesReadUprightFromOutside) {
    // The image's top-left (uv 0, 0) is at the top-left of a face as seen from outside: for
    // the face towards the default camera (-z) that is at -x, +y; for the floor plane,
    // seen from above with +z ahead, at -x, +z.
    auto corner = [](const MeshData& mesh, glm::vec3 normal) {
        for (const MeshVertex& v : mesh.vertices)
            if (glm::distance(v.normal, normal) < 1e-4f && glm::length(v.uv) < 1e-4f) return v.position;
        return glm::vec3(99.0f);
    };
    EXPECT_EQ(corner(BuildMesh(Params(MeshShape::Box, glm::vec3(2))), glm::vec3(0, 0, -1)), glm::vec3(-1, 1, -1));
    EXPECT_EQ(corner(BuildMesh(Params(MeshShape::Box, glm::vec3(2))), glm::vec3(1, 0, 0)), glm::vec3(1, 1, -1));
    EXPECT_EQ(corner(BuildMesh(Params(MeshShape::Quad, glm::vec3(2))), glm::vec3(0, 0, -1)), glm::vec3(-1, 1, 0));
    EXPECT_EQ(corner(BuildMesh(Params(MeshShape::Plane, glm::vec3(2))), glm::vec3(0, 1, 0)), glm::vec3(-1, 0, 1));
}

TEST(MeshGeometry, OutOfRangeParametersStillGiveAValidMesh) {
    const MeshParams odd[] = {
        Params(MeshShape::Sphere, {0, 0, 0}, 0.1f, 360.0f, 0.0f, 1),
        Params(MeshShape::Cylinder, {-1, 2, 1}, 0.1f, 360.0f, 0.0f, 100000),
        Params(MeshShape::RoundedBox, {1, 1, 1}, 5.0f),
        Params(MeshShape::RoundedBox, {1, 1, 1}, -1.0f),
        Params(MeshShape::TorusSegment, {1, 1, 1}, 0.0f, -30.0f),
        Params(MeshShape::Cone, {1, 1, 1}, 0.1f, 360.0f, -3.0f),
    };
    for (const MeshParams& params : odd) {
        const MeshData mesh = BuildMesh(params);
        EXPECT_FALSE(mesh.indices.empty());
        EXPECT_LE(mesh.vertices.size(), 200000u);
        for (const MeshVertex& v : mesh.vertices) {
            ASSERT_FALSE(glm::any(glm::isnan(v.position)));
            ASSERT_FALSE(glm::any(glm::isnan(v.normal)));
        }
    }
}

// The table below has a row for every field of MeshParams: a field added without one fails
// to compile here.
static_assert(sizeof(MeshParams) == sizeof(MeshShape) + sizeof(glm::vec3) + 3 * sizeof(float) + sizeof(int),
              "MeshParams has a field the hash table below does not change");

TEST(MeshGeometry, ParamsHashAndCompareEveryField) {
    const MeshParams base = Params(MeshShape::Cone, {1, 2, 3}, 0.2f, 90.0f, 0.5f, 12);
    EXPECT_EQ(MeshParamsHash()(base), MeshParamsHash()(MeshParams(base)));
    const struct {
        const char* field;
        void (*change)(MeshParams&);
    } changes[] = {
        {"shape", [](MeshParams& p) { p.shape = MeshShape::Cylinder; }},
        {"size.x", [](MeshParams& p) { p.size.x = 1.5f; }},
        {"size.y", [](MeshParams& p) { p.size.y = 2.5f; }},
        {"size.z", [](MeshParams& p) { p.size.z = 3.5f; }},
        {"radius", [](MeshParams& p) { p.radius = 0.3f; }},
        {"arc", [](MeshParams& p) { p.arc = 180.0f; }},
        {"top", [](MeshParams& p) { p.top = 0.25f; }},
        {"segments", [](MeshParams& p) { p.segments = 13; }},
    };
    for (const auto& change : changes) {
        MeshParams other = base;
        change.change(other);
        EXPECT_FALSE(base == other) << change.field;
        EXPECT_NE(MeshParamsHash()(base), MeshParamsHash()(other)) << change.field;
    }
}

}  // namespace engine

#pragma once
// Triangle meshes for the primitives scene data builds rooms from. Every shape is centred
// on its object's origin and fills `size` (full extents along x, y, z); round shapes have
// their axis along y. Triangles are wound counter-clockwise as seen from the side the
// normal points to, on screen (with the engine's left-handed axes), so back faces can be
// culled on closed shapes.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/EnumTable.h"

namespace engine {

#define ENGINE_MESH_SHAPES(X)                                                                                \
    X(Box, "box")               /* size: x, y, z */                                                          \
    X(Cylinder, "cylinder")     /* size: diameter x, height y, diameter z; capped */                         \
    X(Sphere, "sphere")         /* size: the diameters (an ellipsoid when they differ) */                    \
    X(Plane, "plane")           /* the xz square of size x by z, facing up (+y); seen from both sides */     \
    X(Quad, "quad")             /* the xy square of size x by y, facing -z (to a camera looking along +z) */ \
    X(RoundedBox, "roundedBox") /* a box whose edges and corners are rounded with `radius` */                \
    X(Cone, "cone")             /* base of diameters x, z at -y/2, narrowing to `top` x the base at +y/2 */  \
    /* a ring about y: size.x is the diameter through the tube's centre, `radius` the tube's */              \
    /* radius, `arc` degrees of it from +x towards +z */                                                     \
    X(TorusSegment, "torusSegment")
ENGINE_ENUM_SPELLED(MeshShape, int, ENGINE_MESH_SHAPES)
#undef ENGINE_MESH_SHAPES

struct MeshParams {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};
    float radius = 0.1f;  // RoundedBox: edge radius; TorusSegment: tube radius
    float arc = 360.0f;   // TorusSegment
    float top = 0.0f;     // Cone: top diameter as a fraction of the base (0: a point)
    int segments = 48;    // around round shapes

    bool operator==(const MeshParams&) const = default;
};

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    // Plane and quad are seen from both sides; the rest are closed.
    bool doubleSided = false;
};

// Sizes and counts out of range are clamped (segments 3..128, radius to what fits), so
// any scene data gives a valid mesh.
MeshData BuildMesh(const MeshParams& params);

// For caches keyed by parameters.
struct MeshParamsHash {
    std::size_t operator()(const MeshParams& p) const;
};

}  // namespace engine

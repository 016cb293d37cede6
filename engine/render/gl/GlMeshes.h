#pragma once
// The room's meshes on the GPU: the mesh program's variants and the vertex arrays of the
// shapes, their vertices and the frame's instances (engine/render/DrawList.h's MeshInstance).
// Needs the renderer's context current.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/MeshGeometry.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

struct MeshUniforms {
    GLint viewProjection, texture, cameraPosition, ambientSky, ambientGround, lightDirection, lightColor,
        pointPositionRange, pointColor, fogColor, fogRange;
};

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

    // Compiles and links the variant; false (and failed) with the compiler's log in error.
    bool Build(std::string& error);
};

struct GpuMesh : DrawnMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
};

// Points the bound vertex array at the instances from `first` on in the bound buffer
// (locations 3 to 12, as the mesh vertex shader takes them).
void PointInstanceAttributes(std::size_t first);
// Gives a mesh's vertex array its buffers: the shape's vertices (locations 0 to 2) and the
// frame's instances (3 to 12, one record per instance).
void SetUpMeshVertexArray(GpuMesh& m, GLuint instances);
// Fills a mesh's buffers: GL_STATIC_DRAW for the cached shapes, GL_STREAM_DRAW for the
// frame's pieces cut at the eye plane.
void UploadMesh(GpuMesh& m, const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices,
                GLenum usage);
void DeleteMeshBuffers(const GpuMesh& m);

}  // namespace engine

/*
 * Compiles the mesh shader in variants picked by preprocessor defines, and sets up, fills and
 * frees the vertex arrays that meshes draw from. SetUpMeshVertexArray has to come before
 * UploadMesh, which can then refill the same buffers. Vertices and indices sit in buffers the mesh
 * owns, while the instances come from a buffer the caller passes in and DeleteMeshBuffers leaves
 * alone.
 */
#include "engine/render/gl/GlMeshes.h"

#include <fmt/format.h>

#include "engine/render/gl/Shaders.h"

namespace engine {

bool MeshProgram::Build(std::string& error) {
    // A failure is remembered as well, so a broken variant is not compiled again; later calls
    // return false and leave error as it was.
    if (built || failed) return built;
    // GLSL wants the version directive first, so the defines follow it and precede the body. Two
    // lights, lit and textured, give POINT_LIGHTS 2, UNLIT 0 and TEXTURED 1.
    const std::string source =
        fmt::format("#version 300 es\n#define POINT_LIGHTS {}\n#define UNLIT {}\n#define TEXTURED {}\n{}", lights,
                    unlit ? 1 : 0, textured ? 1 : 0, shaders::kShaderMeshFrag);
    if (!program.Build(shaders::kShaderMeshVert, source.c_str(), "mesh", error)) {
        failed = true;
        return false;
    }
    GlProgram& m = program;
    // Filled by position: the order must match MeshUniforms, and as every member is a GLint, a
    // swap would still compile.
    u = {m.Uniform("uViewProjection"), m.Uniform("uTexture"),
         m.Uniform("uCameraPosition"), m.Uniform("uAmbientSky"),
         m.Uniform("uAmbientGround"),  m.Uniform("uLightDirection"),
         m.Uniform("uLightColor"),     m.Uniform("uPointPositionRange"),
         m.Uniform("uPointColor"),     m.Uniform("uFogColor"),
         m.Uniform("uFogRange")};
    built = true;
    return true;
}

void PointInstanceAttributes(std::size_t first) {
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const std::size_t base = first * sizeof(MeshInstance);
    // With a buffer bound, GL reads the pointer as a byte offset into it. Adding base makes
    // instance 0 of a draw read record `first`, as GLES 3.0 draws take no base instance.
    auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // An attribute holds four floats at most, so matrices go in by column: model at 3 to 6,
    // normalMatrix at 7 to 9.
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

void SetUpMeshVertexArray(GpuMesh& m, GLuint instances) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    // The vertex array records this binding, so it must be bound first. GL_ARRAY_BUFFER is not
    // recorded; each glVertexAttribPointer call notes the buffer bound at that moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint location = 3; location <= 12; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    PointInstanceAttributes(0);
    glBindVertexArray(0);
}

void UploadMesh(GpuMesh& m, const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices,
                GLenum usage) {
    // This brings back the mesh's index buffer too, so only the vertex buffer needs binding by
    // hand.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), usage);
    glBindVertexArray(0);
    m.indexCount = static_cast<GLsizei>(indices.size());
}

void DeleteMeshBuffers(const GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
}

}  // namespace engine

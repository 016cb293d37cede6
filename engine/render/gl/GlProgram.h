#pragma once
// A linked GLSL ES 3.00 program and the locations of its uniforms.

#include <GLES3/gl3.h>

#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in error.
    bool Build(const char* vertexSource, const char* fragmentSource, const std::string& name, std::string& error);
    GLuint id() const { return id_; }
    // -1 for a uniform the program does not use (GL then ignores the upload).
    GLint Uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine

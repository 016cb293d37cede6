// The floor for the window benchmarks: the least a GLFW + OpenGL ES window can do, a
// 540 x 960 window with the game's context settings that clears the screen 60 times a
// second and nothing else. Prints "first frame presented" once its first frame is
// swapped, for window_bench to time.
//
// --picture: also draws one 540 x 960 picture (a texture with its mipmaps, through a small
// shader), the least a window that shows anything does; its memory above the bare floor is
// the GL driver's cost of drawing at all (shader compiler, texture storage).

#include <cstdio>
#include <cstring>
#include <vector>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

namespace {

constexpr const char* kVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 colour;
void main() { colour = texture(uPicture, vUv); })";

GLuint Shader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// A program drawing a mipmapped 540 x 960 picture over the window; returns the program.
GLuint SetUpPicture() {
    const GLuint program = glCreateProgram();
    glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
    glLinkProgram(program);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    int width = 540, height = 960;
    for (GLint level = 0;; ++level) {
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7 + level);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (width == 1 && height == 1) break;
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return program;
}

}  // namespace

int main(int argc, char** argv) {
    const bool picture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
    if (!glfwInit()) {
        std::fprintf(stderr, "window_floor: no display (run it under xvfb-run)\n");
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* window = glfwCreateWindow(540, 960, "Floor", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "window_floor: no OpenGL ES 3.0 window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    const GLuint program = picture ? SetUpPicture() : 0;
    GLuint vertexArray = 0;
    if (picture) glGenVertexArrays(1, &vertexArray);

    constexpr double kFrame = 1.0 / 60.0;
    double next = glfwGetTime();
    bool first = true;
    while (!glfwWindowShouldClose(window)) {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (picture) {
            glUseProgram(program);
            glBindVertexArray(vertexArray);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        glfwSwapBuffers(window);
        if (first) {
            std::printf("first frame presented\n");
            std::fflush(stdout);
            first = false;
        }
        // Vsync paces a real display; Xvfb has none, so the loop keeps 60 fps itself.
        next += kFrame;
        double now = glfwGetTime();
        if (next < now) next = now;
        while (now < next && !glfwWindowShouldClose(window)) {
            glfwWaitEventsTimeout(next - now);
            now = glfwGetTime();
        }
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

// The floor for the window benchmarks: the least a GLFW + OpenGL ES window can do, a
// 540 x 960 window with the game's context settings that clears the screen 60 times a
// second and nothing else. Prints "first frame presented" once its first frame is
// swapped, for window_bench to time.

#include <cstdio>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

int main() {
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

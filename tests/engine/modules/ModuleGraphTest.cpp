/*
 * Holds the engine's own sources to the declared module graph, then tries the checks on small
 * made-up graphs. The first test reads the graph file and the source tree from disk, through two
 * macros that give their paths, and expects no problem at all. The others pass text in memory and
 * compare the messages, which shows that the checks can fail and that a clean result of the first
 * test means something.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/modules/ModuleGraph.h"

namespace engine::layers {
namespace {

// A file that cannot be opened gives an empty string rather than an error, so callers for whom
// that matters have to check.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Comparing the joined text with "" makes a failed expectation print every problem, not just their
// number.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// The graph the build declares, and every source file of engine/ checked against it.
TEST(ModuleGraph, TheEngineAsBuiltIsAcyclicAndEveryIncludeKeepsToIt) {
    const std::string text = ReadAll(TATAMI_ENGINE_MODULE_GRAPH);
    // Stops here with the path; an empty graph would otherwise report each source file as lying in
    // no declared folder.
    ASSERT_FALSE(text.empty()) << "no module graph at " << TATAMI_ENGINE_MODULE_GRAPH;
    std::vector<std::string> errors;
    const ModuleGraph graph = ParseModuleGraph(text, errors);
    EXPECT_EQ(Joined(errors), "");
    // An empty problem list proves little if folders were left out of the graph, so the main ones
    // are required by name.
    for (const char* module : {"core", "scene", "ui", "input", "render", "platform", "render/gl", "platform/web"})
        EXPECT_TRUE(graph.count(module)) << module << " is missing from the graph";
    EXPECT_EQ(Joined(FindCycles(graph)), "");

    std::vector<SourceFile> files;
    const std::filesystem::path root(TATAMI_ENGINE_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        // generic_string gives '/' on every system, which ModuleOf relies on, and the path is
        // relative to the engine folder as SourceFile wants it.
        files.push_back({std::filesystem::relative(entry.path(), root).generic_string(), ReadAll(entry.path())});
    }
    // With few or no files the two checks below would pass without having looked at anything.
    ASSERT_GT(files.size(), 50u) << "the engine's sources were not found under " << root;
    EXPECT_EQ(Joined(CheckIncludes(graph, files)), "");
    EXPECT_EQ(Joined(CheckSystemConditions(files)), "");
}

// The checks themselves, on small graphs: what each must find, and what it must let pass.
TEST(ModuleGraph, FindsCyclesAndIncludesAgainstTheOrder) {
    // Mostly a chain, so permissions carry far: render/gl uses render, render uses input, and
    // input uses scene and ui. That is why render/gl may include a scene header without declaring
    // it.
    const std::string layered = "core:\nscene: core\nui: scene\ninput: scene ui\nrender: input\nrender/gl: render\n";
    struct Case {
        const char* name;
        std::string graph;
        std::vector<SourceFile> files;
        std::vector<std::string> expected;  // each must appear in one problem line; none when empty
    };
    const std::vector<Case> cases = {
        {"a layered graph with includes downwards",
         layered,
         {{"input/TapRouter.cpp",
           "#include \"engine/input/TapRouter.h\"\n#include \"engine/ui/Canvas.h\"\n"
           "#  include \"engine/core/Log.h\"\n#include <vector>\n"},
          {"render/gl/Renderer.cpp", "#include \"engine/render/Font.h\"\n#include \"engine/scene/Scene.h\"\n"},
          {"core/Files.cpp", "#include \"Files.h\"\n// #include \"engine/scene/Scene.h\" in a comment line\n"}},
         {}},
        {"a direct cycle", "core:\nscene: core input\ninput: scene\n", {}, {"input -> scene -> input"}},
        {"a cycle through three", "a: b\nb: c\nc: a\n", {}, {"a -> b -> c -> a"}},
        {"a module that includes one above it",
         layered,
         {{"scene/Runtime.cpp", "#include \"engine/core/Log.h\"\n#include \"engine/input/TapRouter.h\"\n"}},
         {"engine/scene/Runtime.cpp:2: scene includes engine/input/TapRouter.h, but scene may not use input"}},
        {"a module that includes its own backend",
         layered,
         {{"render/Font.cpp", "#include \"engine/render/gl/Renderer.h\"\n"}},
         {"render may not use render/gl"}},
        {"a module beside it that is not declared",
         layered + "ads: core\n",
         {{"render/Overlay.h", "#include \"engine/ads/LocalAdNetwork.h\"\n"}},
         {"render may not use ads"}},
        {"the game and undeclared folders",
         layered,
         {{"ui/Button.cpp", "#include \"Scripts/GameManager.h\"\n#include \"engine/physics/Body.h\"\n"},
          {"physics/Body.cpp", ""}},
         {"Scripts/GameManager.h is outside the engine", "engine/physics/Body.h lies in no declared module folder",
          "engine/physics/Body.cpp lies in no declared module folder"}},
        {"a malformed graph",
         "core\ncore:\nscene: core\nscene: core\nui: widgets\n",
         {},
         {"line 1: expected", "line 4: scene is declared twice", "ui uses widgets, which is not declared"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One list takes the parse errors, the cycles and the include problems, so a case also
        // fails when a stage it is not about complains.
        std::vector<std::string> problems;
        const ModuleGraph graph = ParseModuleGraph(c.graph, problems);
        for (const std::string& cycle : FindCycles(graph)) problems.push_back(cycle);
        for (const std::string& problem : CheckIncludes(graph, c.files)) problems.push_back(problem);
        if (c.expected.empty()) {
            EXPECT_EQ(Joined(problems), "");
        }
        for (const std::string& expected : c.expected) {
            EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                    [&](const std::string& p) { return p.find(expected) != std::string::npos; }))
                << "expected \"" << expected << "\" among:\n"
                << Joined(problems);
        }
        // Catches extra problems: the loop above shows only that the expected ones are present.
        EXPECT_EQ(problems.size(), c.expected.size()) << Joined(problems);
    }
}

TEST(ModuleGraph, OnlyThePlatformAsksWhichSystemItIsBuiltFor) {
    // Both platform files may ask, the one in platform/web too. The Font.cpp line names two macros
    // but gives one problem, for the first. The first line of Files.cpp has the words without
    // their full underscores and must pass.
    const std::vector<SourceFile> files = {
        {"platform/MappedFile.cpp", "#if !defined(__EMSCRIPTEN__)\n#endif\n"},
        {"platform/web/WebGameLoop.cpp", "#ifdef __EMSCRIPTEN_PTHREADS__\n"},
        {"render/Font.cpp", "#include <cmath>\n#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)\n"},
        {"core/Files.cpp", "// linux__ and EMSCRIPTEN are words\n#ifdef __linux__\n"},
        {"scene/Runtime.cpp", "#ifdef _WIN32\n#elif __APPLE__\n#elif __ANDROID__\n#endif\n"},
    };
    // Compared as a whole, so the order counts too: files as given, then lines from the top.
    EXPECT_EQ(Joined(CheckSystemConditions(files)),
              "engine/render/Font.cpp:2: asks for __EMSCRIPTEN__ outside platform/\n"
              "engine/core/Files.cpp:2: asks for __linux__ outside platform/\n"
              "engine/scene/Runtime.cpp:1: asks for _WIN32 outside platform/\n"
              "engine/scene/Runtime.cpp:2: asks for __APPLE__ outside platform/\n"
              "engine/scene/Runtime.cpp:3: asks for __ANDROID__ outside platform/\n");
}

TEST(ModuleGraph, AFileBelongsToTheDeepestDeclaredFolder) {
    std::vector<std::string> errors;
    // platform/web is left out on purpose of this graph, so that a file in it falls back to
    // platform.
    const ModuleGraph graph = ParseModuleGraph("render:\nrender/gl: render\nplatform: render\n", errors);
    // "render/gl" with nothing behind it is read as an entry in render, because a folder holds
    // only paths that go on with '/' after its name. "Runtime.cpp" lies in no folder and gives an
    // empty name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"render/Font.cpp", "render"}, {"render/gl/Renderer.cpp", "render/gl"}, {"render/gl", "render"},
        {"renderer/Font.cpp", ""},     {"platform/web/Page.cpp", "platform"},   {"Runtime.cpp", ""},
    };
    for (const auto& [path, module] : cases) {
        // An empty expected name means that no declared folder holds the path.
        EXPECT_EQ(ModuleOf(graph, path), module) << path;
    }
}

}  // namespace
}  // namespace engine::layers

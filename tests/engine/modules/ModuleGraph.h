#pragma once
// The engine's module graph as the build declares it (engine-modules.txt, written by
// engine/CMakeLists.txt), and the checks the tests run over it and over the includes of
// every file in engine/.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::layers {

// folder -> the folders it is declared to use ("render/gl" -> {"render", "ads"}).
using ModuleGraph = std::map<std::string, std::vector<std::string>>;

// Lines "folder: used used ..."; '#' starts a comment. Malformed lines, folders declared
// twice and uses of undeclared folders go to errors.
ModuleGraph ParseModuleGraph(std::string_view text, std::vector<std::string>& errors);

// Every cycle's path once, as "a -> b -> a" (empty when the graph is acyclic).
std::vector<std::string> FindCycles(const ModuleGraph& graph);

// What a folder may use: what it declares and, in turn, what those use.
std::set<std::string> Reachable(const ModuleGraph& graph, const std::string& module);

// The declared folder a path under engine/ lies in: the longest that holds it
// ("render/gl/Renderer.h" -> "render/gl"), or empty when none does.
std::string ModuleOf(const ModuleGraph& graph, std::string_view path);

struct SourceFile {
    std::string path;  // under engine/: "scene/Runtime.cpp"
    std::string text;
};

// One line per include that breaks the graph: a module it may not use, a folder outside
// the engine (the game, the app, the tests), or a file in no declared folder.
std::vector<std::string> CheckIncludes(const ModuleGraph& graph, const std::vector<SourceFile>& files);

// One line per place outside platform/ that asks which system it is built for
// (__EMSCRIPTEN__, __linux__, _WIN32, __APPLE__, __ANDROID__): that is the platform's to know.
std::vector<std::string> CheckSystemConditions(const std::vector<SourceFile>& files);

}  // namespace engine::layers

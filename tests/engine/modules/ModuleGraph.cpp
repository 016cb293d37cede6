/*
 * Parses the declared module graph and checks it, and source text against it, returning every
 * problem as a line of text instead of stopping at the first. ParseModuleGraph yields the map the
 * other graph functions read; FindCycles walks it depth first, while CheckIncludes uses ModuleOf
 * to place a file and its include targets and Reachable to learn what the file's folder may use.
 * CheckSystemConditions needs no graph, only the files. No state is kept between calls apart from
 * the compiled patterns.
 */
#include "tests/engine/modules/ModuleGraph.h"

#include <functional>
#include <regex>
#include <sstream>

namespace engine::layers {
namespace {

// Strips '\r' as well, since getline leaves it on lines that end in "\r\n". The result is a view
// into s and lives no longer than the text behind it.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    // A blank string has to leave here: substr with npos as its start would throw.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Calls visit(number, line) for each line of text, numbered from 1.
template <typename Visit>
void ForEachLine(const std::string& text, Visit&& visit) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) visit(++number, line);
}

}  // namespace

ModuleGraph ParseModuleGraph(std::string_view text, std::vector<std::string>& errors) {
    ModuleGraph graph;
    std::istringstream lines{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string_view content = line;
        // Without a '#', find gives npos and substr keeps the whole line. content views line, so
        // it is valid only until the next getline.
        content = Trim(content.substr(0, content.find('#')));
        if (content.empty()) continue;
        const auto colon = content.find(':');
        if (colon == std::string_view::npos || Trim(content.substr(0, colon)).empty()) {
            errors.push_back("line " + std::to_string(number) + ": expected \"folder: used ...\", found \"" +
                             std::string(content) + "\"");
            continue;
        }
        const std::string module(Trim(content.substr(0, colon)));
        // Must come before graph[module] below, which would create the entry. The first
        // declaration stands and the second one's uses are dropped.
        if (graph.count(module)) {
            errors.push_back("line " + std::to_string(number) + ": " + module + " is declared twice");
            continue;
        }
        std::istringstream words{std::string(content.substr(colon + 1))};
        // Creates the entry even when no words follow: "core:" is a declared folder with an empty
        // list.
        std::vector<std::string>& uses = graph[module];
        for (std::string used; words >> used;) uses.push_back(used);
    }
    // Runs after all lines are read, so a folder may use one declared further down. An undeclared
    // use stays in the list, which is why the functions below look folders up with find.
    for (const auto& [module, uses] : graph)
        for (const std::string& used : uses)
            if (!graph.count(used)) errors.push_back(module + " uses " + used + ", which is not declared");
    return graph;
}

std::vector<std::string> FindCycles(const ModuleGraph& graph) {
    // None comes first because marks[...] value-initialises a missing entry to it. OnPath means
    // the visit is still under way, Done that everything below has been followed.
    enum class Mark { None, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> path;
    std::vector<std::string> cycles;
    std::function<void(const std::string&)> visit = [&](const std::string& module) {
        marks[module] = Mark::OnPath;
        path.push_back(module);
        const auto found = graph.find(module);
        if (found != graph.end()) {
            for (const std::string& used : found->second) {
                // A use that is still on the path closes a cycle, printed from its first
                // appearance there: for a: b, b: c, c: a the visit of c meets a and gives "a -> b
                // -> c -> a".
                if (marks[used] == Mark::OnPath) {
                    std::string cycle;
                    for (auto it = std::find(path.begin(), path.end(), used); it != path.end(); ++it)
                        cycle += *it + " -> ";
                    cycles.push_back(cycle + used);
                } else if (marks[used] == Mark::None) {
                    visit(used);
                }
            }
        }
        // Leaving the path and becoming Done go together: a folder reached again by another route
        // is then neither reported as a cycle nor walked twice.
        path.pop_back();
        marks[module] = Mark::Done;
    };
    // Starting from every unvisited folder covers graphs in separate pieces. The map's sorted
    // order makes the output repeatable.
    for (const auto& entry : graph)
        if (marks[entry.first] == Mark::None) visit(entry.first);
    return cycles;
}

// The starting folder itself is in the result only if a cycle leads back to it.
std::set<std::string> Reachable(const ModuleGraph& graph, const std::string& module) {
    std::set<std::string> reached;
    std::vector<std::string> todo{module};
    while (!todo.empty()) {
        const std::string next = todo.back();
        todo.pop_back();
        const auto found = graph.find(next);
        if (found == graph.end()) continue;
        // Only a newly inserted folder is queued, so the loop ends even when the graph has cycles.
        for (const std::string& used : found->second)
            if (reached.insert(used).second) todo.push_back(used);
    }
    return reached;
}

std::string ModuleOf(const ModuleGraph& graph, std::string_view path) {
    std::string best;
    for (const auto& entry : graph) {
        const std::string& folder = entry.first;
        // The '/' must follow the folder's name directly, so "renderer/Font.cpp" is not in
        // "render"; the size test keeps that index inside the path.
        if (path.size() > folder.size() && path.substr(0, folder.size()) == folder && path[folder.size()] == '/' &&
            folder.size() > best.size())
            best = folder;
    }
    return best;
}

std::vector<std::string> CheckIncludes(const ModuleGraph& graph, const std::vector<SourceFile>& files) {
    // Anchored to the start of the line, so an include behind "//" does not match, and neither do
    // angle brackets.
    static const std::regex include(R"re(^[ \t]*#[ \t]*include[ \t]*"([^"]+)")re");
    std::vector<std::string> problems;
    for (const SourceFile& file : files) {
        const std::string module = ModuleOf(graph, file.path);
        if (module.empty()) {
            problems.push_back("engine/" + file.path + " lies in no declared module folder");
            continue;
        }
        const std::set<std::string> allowed = Reachable(graph, module);
        ForEachLine(file.text, [&](int number, const std::string& line) {
            std::smatch match;
            if (!std::regex_search(line, match, include)) return;
            const std::string target = match[1];
            const std::string where = "engine/" + file.path + ":" + std::to_string(number) + ": ";
            // rfind with position 0 is a prefix test.
            if (target.rfind("engine/", 0) != 0) {
                // A name beside the file is the module's own; a path is outside the engine.
                if (target.find('/') != std::string::npos)
                    problems.push_back(where + target + " is outside the engine");
                return;
            }
            // Drops the 7 characters of "engine/", as declared folders are named from there.
            const std::string used = ModuleOf(graph, std::string_view(target).substr(7));
            if (used.empty()) {
                problems.push_back(where + target + " lies in no declared module folder");
            } else if (used != module && !allowed.count(used)) {
                problems.push_back(where + module + " includes " + target + ", but " + module + " may not use " + used);
            }
        });
    }
    return problems;
}

std::vector<std::string> CheckSystemConditions(const std::vector<SourceFile>& files) {
    // The word boundaries and underscores matter: "linux__" alone does not match. \w* also takes
    // longer names such as __EMSCRIPTEN_PTHREADS__.
    static const std::regex system(R"(\b(__EMSCRIPTEN\w*__|__linux__|_WIN32|__APPLE__|__ANDROID__)\b)");
    std::vector<std::string> problems;
    for (const SourceFile& file : files) {
        if (file.path.rfind("platform/", 0) == 0) continue;
        ForEachLine(file.text, [&](int number, const std::string& line) {
            std::smatch match;
            // Stops at the first match, so a line naming two systems is reported once.
            if (std::regex_search(line, match, system))
                problems.push_back("engine/" + file.path + ":" + std::to_string(number) + ": asks for " +
                                   match[1].str() + " outside platform/");
        });
    }
    return problems;
}

}  // namespace engine::layers

#include "app/driver/DriverScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace driver {
namespace {

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Everything after the command word, as written (names and log texts may hold spaces).
std::string Rest(std::string_view line) {
    const std::size_t start = line.find_first_not_of(" \t");
    const std::size_t space = line.find_first_of(" \t", start);
    if (space == std::string_view::npos) return {};
    const std::size_t from = line.find_first_not_of(" \t", space);
    if (from == std::string_view::npos) return {};
    std::string_view rest = line.substr(from);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    return std::string(rest);
}

bool ParseNumber(const std::string& text, double& out) {
    // from_chars for floating point is missing from the web toolchain's library.
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && !text.empty() && std::isfinite(out);
}

std::string Describe(const engine::TapHit& hit) {
    if (hit.button) return "the button " + hit.button->gameObject().Path();
    if (hit.graphic) return "the UI element " + hit.graphic->gameObject().Path();
    if (hit.collider) return "the collider of " + hit.collider->gameObject().Path();
    return "nothing";
}

}  // namespace

bool ScriptRunner::Tap(const std::vector<std::string>& words, std::string& message) {
    engine::Scene* scene = runtime_.activeScene();
    if (!scene) {
        message = "no scene is loaded";
        return false;
    }
    glm::vec2 point;
    double x = 0;
    double y = 0;
    if (words.size() == 3 && ParseNumber(words[1], x) && ParseNumber(words[2], y)) {
        point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (words.size() == 2) {
        const std::string& name = words[1];
        engine::GameObject* target = nullptr;
        if (words[0] == "tap-image") {
            // What the player recognises an item slot by: the picture it shows.
            scene->ForEachObject([&](engine::GameObject& o) {
                const auto* image = o.GetComponent<engine::Image>();
                if (image && image->sprite == name && image->color.w > 0.0f && o.activeInHierarchy() &&
                    (!target || o.instanceId() > target->instanceId()))
                    target = &o;
            });
        } else if (name.find('/') != std::string::npos) {
            // A path tells apart parts that share a name (the enter buttons of several locks).
            target = scene->Find(name);
        } else {
            for (engine::GameObject* o : scene->FindAll(name))
                if (!target || o->instanceId() > target->instanceId()) target = o;
        }
        if (!target) {
            message = (words[0] == "tap-image" ? "no shown image of " : "no shown object named ") + name;
            return false;
        }
        std::string why;
        std::optional<glm::vec2> at = engine::TapPointOf(*scene, *target, why);
        if (!at) {
            message = "cannot tap " + name + ": " + why;
            return false;
        }
        point = *at;
        const engine::TapHit hit = engine::HitTest(*scene, point);
        const bool reaches = engine::TapReaches(hit, *target);
        if (!reaches) {
            message = fmt::format("tap {} at ({:.0f}, {:.0f}) would reach {}", name, point.x, point.y, Describe(hit));
            return false;
        }
    } else {
        message = words[0] == "tap-image" ? "usage: tap-image SPRITE" : "usage: tap X Y | tap NAME";
        return false;
    }
    const engine::Viewport viewport = runtime_.screen();
    const glm::vec2 screenPoint = viewport.ReferenceToScreen(point);
    if (words.size() == 2 && overlayAt_) {
        if (std::optional<std::string> over = overlayAt_(screenPoint)) {
            message = fmt::format("tap {} at ({:.0f}, {:.0f}) would reach {}", words[1], point.x, point.y, *over);
            return false;
        }
    }
    runtime_.QueueTap(screenPoint);
    runtime_.Step();
    return true;
}

void ScriptRunner::AdvanceSeconds(double seconds) {
    const long frames = std::lround(seconds / runtime_.clock().FixedStep());
    for (long i = 0; i < frames; ++i) runtime_.Step();
}

bool ScriptRunner::RunLine(std::string_view line, std::string& message) {
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') return true;
    const std::string& command = words[0];
    const std::string rest = Rest(line);
    engine::Scene* scene = runtime_.activeScene();

    if (command == "tap" || command == "tap-image") return Tap(words, message);
    if (command == "wait" || command == "frames") {
        double amount = 0;
        if (words.size() != 2 || !ParseNumber(words[1], amount) || amount < 0) {
            message = "usage: " + command + (command == "wait" ? " SECONDS" : " N");
            return false;
        }
        if (command == "wait") {
            AdvanceSeconds(amount);
        } else {
            for (long i = 0; i < std::lround(amount); ++i) runtime_.Step();
        }
        return true;
    }
    if (command == "expect-log" || command == "expect-no-log") {
        const auto& lines = engine::Log::Lines();
        std::size_t found = logMark_;
        while (found < lines.size() && lines[found].text.find(rest) == std::string::npos) ++found;
        if (command == "expect-no-log") {
            // Something that must not have happened (a wrong code opening a lock): the mark stays.
            if (found == lines.size()) return true;
            message = "a log line since the last expect-log contains \"" + rest + "\": \"" + lines[found].text + "\"";
            return false;
        }
        if (found < lines.size()) {
            logMark_ = found + 1;
            return true;
        }
        message = "no log line since the last expect-log contains \"" + rest + "\"";
        if (logMark_ < lines.size()) message += "; the last one is \"" + lines.back().text + "\"";
        return false;
    }
    if (command == "expect-scene") {
        if (runtime_.activeSceneName() == rest) return true;
        message = "the scene is \"" + runtime_.activeSceneName() + "\"";
        return false;
    }
    if (command == "expect-shown" || command == "expect-hidden") {
        const bool shown = scene && scene->Find(rest) != nullptr;
        if (command == "expect-shown") {
            if (!shown) message = rest + " is not shown";
            return shown;
        }
        bool exists = false;
        if (scene && rest.find('/') != std::string::npos)
            exists = scene->FindByPath(rest) != nullptr;
        else if (scene)
            scene->ForEachObject([&](engine::GameObject& o) { exists = exists || o.name() == rest; });
        if (shown) message = rest + " is shown";
        if (!exists) message = "there is no object named " + rest;
        return exists && !shown;
    }
    if (command == "screenshot") {
        if (!screenshot_) {
            message = "this build has no renderer to take a screenshot with";
            return false;
        }
        return screenshot_(rest, message);
    }
    message = "unknown command \"" + command + "\"";
    return false;
}

ScriptResult ScriptRunner::Run(std::string_view script) {
    ScriptResult result;
    std::size_t start = 0;
    int number = 0;
    while (start <= script.size()) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        const std::string_view line = script.substr(start, end - start);
        ++number;
        std::string message;
        if (!RunLine(line, message)) {
            result.ok = false;
            result.failedLine = number;
            result.command = std::string(line);
            result.message = message;
            return result;
        }
        start = end + 1;
    }
    return result;
}

}  // namespace driver

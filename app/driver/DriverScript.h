#pragma once
// The driver's script language: one command a line, '#' starts a comment.
//
//   tap X Y               tap at reference coordinates (1080 x 1920, origin top-left)
//   tap NAME              tap the shown object NAME (the newest if several) at its on-screen
//                         centre; fails if that point would reach another target or none, or
//                         if something else is drawn in front of it there (a mesh without a
//                         tap target of its own: the tap would reach what the player cannot see)
//   tap ROOT/CHILD/NAME   the same for the shown object at that path (for parts sharing a name)
//   tap-image SPRITE      the same for the shown image that draws SPRITE (the newest if several):
//                         an item slot by the icon it shows ("tap-image icon-Pencil")
//   wait SECONDS          advance the clock
//   frames N              advance N frames
//   expect-log TEXT       a log line written since the last expect-log contains TEXT
//   expect-no-log TEXT    no log line written since the last expect-log contains TEXT
//   expect-scene NAME
//   expect-shown NAME / expect-hidden NAME   (NAME may be a path, ROOT/CHILD/NAME)
//   screenshot FILE.png   with a renderer only
//
// A tap is delivered in the frame that follows it, as a finger's would be.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MeshPick.h"

namespace engine {
class Runtime;
class Scene;
class GameObject;
}  // namespace engine

namespace driver {

struct ScriptResult {
    bool ok = true;
    int failedLine = 0;    // 1-based
    std::string command;   // the failing line as written
    std::string message;   // what was seen
};

class ScriptRunner {
public:
    using Screenshot = std::function<bool(const std::string& file, std::string& error)>;
    // What lies over the game at a screen point and would take a tap there (an ad), if anything.
    using OverlayAt = std::function<std::optional<std::string>(glm::vec2 screenPoint)>;

    explicit ScriptRunner(engine::Runtime& runtime) : runtime_(runtime) {}
    void SetScreenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }
    void SetOverlayAt(OverlayAt overlayAt) { overlayAt_ = std::move(overlayAt); }

    ScriptResult Run(std::string_view script);
    // One command; false with a message when it did not hold.
    bool RunLine(std::string_view line, std::string& message);

private:
    bool Tap(const std::vector<std::string>& words, std::string& message);
    void AdvanceSeconds(double seconds);

    engine::Runtime& runtime_;
    Screenshot screenshot_;
    OverlayAt overlayAt_;
    engine::MeshPicker picker_;  // what is drawn where a named tap lands
    std::size_t logMark_ = 0;  // expect-log looks at lines from here on (first: from start-up)
};

}  // namespace driver

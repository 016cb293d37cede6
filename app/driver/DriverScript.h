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
//   drag X1 Y1 X2 Y2 [SECONDS]  a finger pressed at X1 Y1 (drag NAME X2 Y2: on the shown
//                         object NAME's centre) slides to X2 Y2, one step a frame
//                         over SECONDS (0.25 by default), and lets go: the hosts' rule
//                         (PointerTaps.h) makes it a drag past a small wobble, never a tap
//   press X Y | press NAME  a finger held down there (NAME: the shown object's centre)
//   move X Y [SECONDS]    the held finger slides to X Y (a screenshot may come between)
//   release               the held finger lets go: a tap if it hardly moved, else the drag's end
//   wait SECONDS          advance the clock
//   frames N              advance N frames
//   expect-log TEXT       a log line written since the last expect-log contains TEXT
//   expect-no-log TEXT    no log line written since the last expect-log contains TEXT
//   expect-scene NAME
//   expect-shown NAME / expect-hidden NAME   (NAME may be a path, ROOT/CHILD/NAME)
//   screenshot FILE.png   with a renderer only
//   explore TAPS SEED     TAPS random taps, as a player who tries anything would, reproducibly
//                         from SEED: mostly on a random one of the targets that can be tapped
//                         now (shown, on screen, reachable, not drawn over), now and then on a
//                         random point, each followed by a random short wait. After every tap
//                         it checks what must always hold (see Explore) and, on a failure,
//                         gives the seed, the tap's number and the taps so far as a script.
//                         It never taps the clear scene's Quit (headless, that would end the run).
//   check                 what explore checks of the state as it stands: at most one shared
//                         back button, a way back in a close-up, the save parses, no item twice
//   solve                 plays the rest of the game from wherever it stands to the clear scene,
//                         by the content's solution.script (the level's answers), by name as a
//                         player would; fails with the step and the tap that could not be made
//
// A tap is delivered in the frame that follows it, as a finger's would be.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PointerTaps.h"
#include "engine/render/MeshPick.h"

namespace engine {
class Runtime;
class Scene;
class GameObject;
}  // namespace engine

namespace driver {

struct SaveState;

struct ScriptResult {
    bool ok = true;
    int failedLine = 0;   // 1-based
    std::string command;  // the failing line as written
    std::string message;  // what was seen
};

class ScriptRunner {
public:
    using Screenshot = std::function<bool(const std::string& file, std::string& error)>;
    // What lies over the game at a screen point and would take a tap there (an ad), if anything.
    using OverlayAt = std::function<std::optional<std::string>(glm::vec2 screenPoint)>;

    // expect-log reads log's lines (from start-up when the host made it first), else the lines
    // since the runner was made.
    explicit ScriptRunner(engine::Runtime& runtime, const engine::LogCapture* log = nullptr)
        : runtime_(runtime),
          ownLog_(log ? nullptr : std::make_unique<engine::LogCapture>()),
          log_(log ? *log : *ownLog_) {}
    void SetScreenshot(Screenshot screenshot) { screenshot_ = std::move(screenshot); }
    void SetOverlayAt(OverlayAt overlayAt) { overlayAt_ = std::move(overlayAt); }
    // While a full-screen ad is up: where its close button is (reference point).
    using AdClosePoint = std::function<std::optional<glm::vec2>()>;
    void SetAdClosePoint(AdClosePoint adClosePoint) { adClosePoint_ = std::move(adClosePoint); }
    // The content's solution (solution.script) for solve; item and flag names in the order
    // of the save record's lists, for the solution's conditions and the explorer's checks.
    void SetSolution(std::string solution) { solution_ = std::move(solution); }
    void SetSaveNames(std::vector<std::string> items, std::vector<std::string> flags) {
        itemNames_ = std::move(items);
        flagNames_ = std::move(flags);
    }

    ScriptResult Run(std::string_view script);
    // One command; false with a message when it did not hold.
    bool RunLine(std::string_view line, std::string& message);

private:
    bool Tap(const std::vector<std::string>& words, std::string& message);
    void AdvanceSeconds(double seconds);
    // press, move, release and drag: a finger that is held, slides and lets go.
    bool Finger(const std::vector<std::string>& words, std::string& message);
    // The detector's taps and drag steps, then a frame to deliver them.
    void QueueFinger(const std::vector<engine::PointerStep>& steps);
    bool Explore(long taps, std::uint64_t seed, std::string& message);
    bool Solve(std::string& message);
    // Whether a named tap now would reach the object (and nothing drawn over it); its point.
    std::optional<glm::vec2> Reachable(engine::GameObject& target);
    // Taps a shown, reachable object by name or path; false when it cannot be tapped.
    bool TapIfReachable(const std::string& name);
    // In a close-up, a way back shown and reachable (true outside close-ups).
    bool HasWayBack();
    // What the explorer checks after every tap, of the state as it stands; what is wrong.
    // When all holds and save is given, it receives the save as read.
    std::optional<std::string> CheckState(SaveState* save = nullptr);
    // Back to the room view facing north (the way a player would get there).
    bool ToRoomView(std::string& message);

    engine::Runtime& runtime_;
    Screenshot screenshot_;
    OverlayAt overlayAt_;
    AdClosePoint adClosePoint_;
    engine::MeshPicker picker_;  // what is drawn where a named tap lands
    engine::TapDetector finger_;
    glm::vec2 fingerAt_{0.0f};  // reference point of the held finger
    std::string solution_;
    std::vector<std::string> itemNames_;
    std::vector<std::string> flagNames_;
    std::unique_ptr<engine::LogCapture> ownLog_;
    const engine::LogCapture& log_;
    std::size_t logMark_ = 0;  // expect-log looks at lines from here on (first: from the log's start)
};

}  // namespace driver

/*
 * Plays scripts against a running game. Run cuts the text into lines, RunLine picks the command by
 * the first word, and the first line that fails ends the run with its number and reason. Input is
 * queued in the runtime and followed by a Step, so the game's clock moves only where a command
 * steps it. Explore and Solve are built on the same parts: Reachable decides what a finger could
 * hit, and ReadSave reads progress back from the save file rather than from the game's objects.
 * Between lines the runner keeps the log mark, the held finger and its place.
 */
#include "app/driver/DriverScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "engine/core/DataValue.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/input/BoxCollider.h"
#include "engine/input/TapRouter.h"
#include "engine/render/MeshPick.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace driver {

// The save record as the explorer and the solver read it: which items were taken and used and
// which mechanisms solved. No file: nothing yet.
struct SaveState {
    // Indexed like the runner's itemNames_ (got, used) and flagNames_ (flags). A list may be
    // shorter than its names, even empty; readers take a missing entry as false.
    std::vector<bool> got, used, flags;
};

namespace {

// Splits at any white space, which also drops the carriage return of a Windows line ending. There
// is no quoting, so "tap Old Box" is three words and does not name an object.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Everything after the command word, as written (names and log texts may hold spaces).
std::string Rest(std::string_view line) {
    // For a blank line start is npos, the search from there finds nothing either, and the result
    // is empty. From "expect-log  Door  open \r" the result is "Door  open": the inner spaces
    // stay, the outer ones go.
    const std::size_t start = line.find_first_not_of(" \t");
    const std::size_t space = line.find_first_of(" \t", start);
    if (space == std::string_view::npos) return {};
    const std::size_t from = line.find_first_not_of(" \t", space);
    if (from == std::string_view::npos) return {};
    std::string_view rest = line.substr(from);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.remove_suffix(1);
    return std::string(rest);
}

// The whole text has to be one finite number: "12a", "inf" and an empty text are refused, "1e3" is
// taken. out is written even when the result is false, so callers must not use it then.
bool ParseNumber(const std::string& text, double& out) {
    // from_chars for floating point is missing from the web toolchain's library.
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && !text.empty() && std::isfinite(out);
}

// The button is asked for first, then the graphic and then the collider, so a hit that carries
// several is named by the one a player would think of.
std::string Describe(const engine::TapHit& hit) {
    if (hit.button) return "the button " + hit.button->gameObject().Path();
    if (hit.graphic) return "the UI element " + hit.graphic->gameObject().Path();
    if (hit.collider) return "the collider of " + hit.collider->gameObject().Path();
    return "nothing";
}

// Reads the file afresh on each call. A missing file is a valid, empty state; nullopt means that
// the file is there but cannot be read, parsed or understood, and error then says why.
std::optional<SaveState> ReadSave(const engine::Runtime& runtime, std::string& error) {
    SaveState state;
    const std::string path = runtime.services().DataFile("SaveData.json");
    if (!engine::FileExists(path)) return state;
    std::optional<std::string> text = engine::ReadTextFile(path);
    engine::DataValue root;
    // The test of text comes first and keeps the parser from being called without any. In that
    // case nothing has set error yet, so it is set below.
    if (!text || !engine::ParseDataValue(*text, path, root, error, /*allowComments=*/false)) {
        if (!text) error = "cannot read " + path;
        return std::nullopt;
    }
    // A root that is not an object is reported as a missing list. out may be partly filled on
    // failure, which does no harm because the caller then drops the whole state.
    auto list = [&](const char* key, std::vector<bool>& out) {
        const engine::DataValue* array = root.IsObject() ? root.Get(key) : nullptr;
        if (!array || !array->IsArray()) {
            error = fmt::format("{}: \"{}\" is not a list", path, key);
            return false;
        }
        for (const engine::DataValue& v : array->AsArray()) {
            if (!v.IsBool()) {
                error = fmt::format("{}: \"{}\" holds something other than true or false", path, key);
                return false;
            }
            out.push_back(v.AsBool());
        }
        return true;
    };
    // Evaluation stops at the first bad list, so error names that one and is not overwritten by a
    // later one.
    if (!list("getItems", state.got) || !list("usedItems", state.used) || !list("gimmick", state.flags))
        return std::nullopt;
    return state;
}

// Random numbers that are the same on every platform and standard library (the engine's
// distributions are not): a splitmix64 stream.
class Dice {
public:
    // The seed is the whole state: two Dice with the same seed give the same numbers for the same
    // order of calls.
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // Unsigned arithmetic wraps by definition, so every platform gets the same bits. Changing
        // a constant, or adding a draw anywhere in Explore, changes the taps that a known seed
        // stands for.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::uint64_t Below(std::uint64_t n) { return n ? Next() % n : 0; }

private:
    std::uint64_t state_;
};

// What leaves a close-up, or closes what is laid over it (a hint, the notebook, a picture, a
// question).
const char* const kWaysBack[] = {"SharedBackButton",    "BackButton",          "BackArrow", "HintCloseButton",
                                 "NotebookCloseButton", "NotebookViewerClose", "ButtonNo"};

// An object counts as being under itself, since the walk begins at the object and not at its
// parent. A null object is under nothing.
bool IsUnder(const engine::GameObject* object, const engine::GameObject& ancestor) {
    for (; object; object = object->parent())
        if (object == &ancestor) return true;
    return false;
}

// What `tap NAME` means by NAME: a path tells apart parts that share a name (the enter buttons
// of several locks); a bare name is the newest object that has it.
engine::GameObject* FindByName(engine::Scene& scene, const std::string& name) {
    if (name.find('/') != std::string::npos) return scene.Find(name);
    // Newest means the highest instanceId. The result stays null when nothing has the name, and
    // callers have to test for that.
    engine::GameObject* target = nullptr;
    for (engine::GameObject* o : scene.FindAll(name))
        if (!target || o->instanceId() > target->instanceId()) target = o;
    return target;
}

}  // namespace

// Without a log from the caller the runner captures its own, which hears only lines written from
// now on. log_ is initialised from *ownLog_, so ownLog_ has to be declared before log_ in the
// class.
ScriptRunner::ScriptRunner(engine::Runtime& runtime, const engine::LogCapture* log)
    : runtime_(runtime),
      ownLog_(log ? nullptr : std::make_unique<engine::LogCapture>(runtime.log())),
      log_(log ? *log : *ownLog_) {}

// Coordinates are tapped as given, whatever lies there, as a finger would. A name goes through a
// chain of checks first (found, has a point, the hit test reaches it, no mesh and no ad over it),
// and the first that fails gives the message; no frame has passed by then.
bool ScriptRunner::Tap(const std::vector<std::string>& words, std::string& message) {
    engine::Scene* scene = runtime_.activeScene();
    if (!scene) {
        message = "no scene is loaded";
        return false;
    }
    glm::vec2 point;
    double x = 0;
    double y = 0;
    // "tap 540 960" is a point because both words parse as numbers, while "tap 540" has two words
    // and looks for an object named 540.
    if (words.size() == 3 && ParseNumber(words[1], x) && ParseNumber(words[2], y)) {
        point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (words.size() == 2) {
        const std::string& name = words[1];
        engine::GameObject* target = nullptr;
        if (words[0] == "tap-image") {
            // What the player recognises an item slot by: the picture it shows.
            scene->ForEachObject([&](engine::GameObject& o) {
                // An icon with zero alpha is still an active object but shows nothing, so it does
                // not count. Of several that match, the newest is taken, as with names.
                const auto* image = o.GetComponent<engine::Image>();
                if (image && image->sprite == name && image->color.w > 0.0f && o.activeInHierarchy() &&
                    (!target || o.instanceId() > target->instanceId()))
                    target = &o;
            });
        } else {
            target = FindByName(*scene, name);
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
        // The centre of the target may lie under something else. Asking what a tap there would
        // really hit makes the line fail with that object's path, instead of pressing the wrong
        // thing and failing some lines later.
        const engine::TapHit hit = engine::HitTest(*scene, point);
        const bool reaches = engine::TapReaches(hit, *target);
        if (!reaches) {
            message = fmt::format("tap {} at ({:.0f}, {:.0f}) would reach {}", name, point.x, point.y, Describe(hit));
            return false;
        }
        // Only a hit on a collider is compared with the drawn meshes; UI hits skip this test.
        if (hit.collider) {
            if (const engine::MeshRenderer* cover = engine::DrawnOver(*scene, point, *target, hit.distance, picker_)) {
                message = fmt::format("tap {} at ({:.0f}, {:.0f}) is covered by the drawn {}", name, point.x, point.y,
                                      cover->gameObject().Path());
                return false;
            }
        }
    } else {
        message = words[0] == "tap-image" ? "usage: tap-image SPRITE" : "usage: tap X Y | tap NAME";
        return false;
    }
    // Scripts speak in reference coordinates, while the runtime's queue and the ads overlay take
    // screen points, so the point is converted once for both.
    const engine::Viewport viewport = runtime_.screen();
    const glm::vec2 screenPoint = viewport.ReferenceToScreen(point);
    // Only a tap by name is refused when an ad lies over it. A tap by coordinates goes through,
    // which lets a script press the ad itself.
    if (words.size() == 2 && overlayAt_) {
        if (std::optional<std::string> over = overlayAt_(screenPoint)) {
            message = fmt::format("tap {} at ({:.0f}, {:.0f}) would reach {}", words[1], point.x, point.y, *over);
            return false;
        }
    }
    // The tap is only queued here; the Step after it plays one frame, so each tap also costs a
    // frame of game time.
    runtime_.QueueTap(screenPoint);
    runtime_.Step();
    return true;
}

// Queues all the steps together and plays one frame, also when the list is empty. One call is
// therefore one frame, which slide relies on for its timing.
void ScriptRunner::QueueFinger(const std::vector<engine::PointerStep>& steps) {
    for (const engine::PointerStep& step : steps) runtime_.QueuePointer({step.phase, glm::vec2(step.cursor)});
    runtime_.Step();
}

// Handles drag, press, move and release. The held finger lives in finger_ and fingerAt_ (in
// reference coordinates), so a press on one line can be moved and released by later lines, with
// waits or other commands between them.
bool ScriptRunner::Finger(const std::vector<std::string>& words, std::string& message) {
    const std::string& command = words[0];
    const engine::Viewport viewport = runtime_.screen();
    auto screenAt = [&](glm::vec2 reference) { return glm::dvec2(viewport.ReferenceToScreen(reference)); };
    // The point the words from `at` on name, X Y or the shown object NAME's centre, and how
    // many words that took (0: none).
    auto pointAt = [&](std::size_t at, glm::vec2& point) -> std::size_t {
        double x = 0;
        double y = 0;
        // Two numbers are tried before a name. The count returned tells the caller where its next
        // argument begins: 2 after "300 900", 1 after a name.
        if (at + 1 < words.size() && ParseNumber(words[at], x) && ParseNumber(words[at + 1], y)) {
            point = {static_cast<float>(x), static_cast<float>(y)};
            return 2;
        }
        engine::Scene* scene = runtime_.activeScene();
        engine::GameObject* target = at < words.size() && scene ? FindByName(*scene, words[at]) : nullptr;
        std::string why;
        const std::optional<glm::vec2> centre = target ? engine::TapPointOf(*scene, *target, why) : std::nullopt;
        // Covers no scene, no such object and no point to tap alike; why is dropped, and the
        // caller answers with its usage line.
        if (!centre) return 0;
        point = *centre;
        return 1;
    };
    // An optional SECONDS as the last word.
    auto secondsAt = [&](std::size_t at, double& seconds) {
        // The word may be left out, but if present it must be the last one; anything after it
        // fails the line. Zero is allowed.
        seconds = 0.25;
        if (at == words.size()) return true;
        return at + 1 == words.size() && ParseNumber(words[at], seconds) && seconds >= 0;
    };
    // Slides the held finger to `to`, one step a frame.
    auto slide = [&](glm::vec2 to, double seconds) {
        // At least one frame, so a slide of 0 seconds still arrives, in a single jump. At 60
        // frames a second the default 0.25 s gives 15 frames.
        const long frames = std::max(1L, std::lround(seconds / runtime_.clock().FixedStep()));
        const glm::vec2 from = fingerAt_;
        for (long i = 1; i <= frames; ++i) {
            // Each position is worked out from the start point and not from the one before, so
            // rounding does not add up. The factor reaches 1 on the last frame.
            fingerAt_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
            QueueFinger(finger_.Move(screenAt(fingerAt_)));
        }
    };
    // A finger has to be down for move and release and up for press and drag; a script that mixes
    // them up fails here, before anything moves.
    const bool down = finger_.IsPressed();
    if ((command == "press" || command == "drag") && down) {
        message = "the finger is down already (release it first)";
        return false;
    }
    if ((command == "move" || command == "release") && !down) {
        message = "no finger is down (press first)";
        return false;
    }
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
    double seconds = 0;
    if (command == "press") {
        const std::size_t used = pointAt(1, from);
        if (used == 0 || 1 + used != words.size()) {
            message = "usage: press X Y | press NAME (a shown object)";
            return false;
        }
        fingerAt_ = from;
        // Nothing is queued and no frame is played by a press. The first pointer steps are queued
        // by the move or release that follows.
        finger_.Press(screenAt(fingerAt_));
        return true;
    }
    if (command == "move") {
        // Asking for exactly 2 refuses an object's name as the target: a slide ends at
        // coordinates.
        if (words.size() < 3 || pointAt(1, to) != 2 || !secondsAt(3, seconds)) {
            message = "usage: move X Y [SECONDS]";
            return false;
        }
        slide(to, seconds);
        return true;
    }
    if (command == "release") {
        if (words.size() != 1) {
            message = "usage: release";
            return false;
        }
        // The finger lifts where the last press or slide left it; finger_ turns that into the
        // steps to queue.
        QueueFinger(finger_.Release(screenAt(fingerAt_)));
        return true;
    }
    const std::size_t used = pointAt(1, from);
    // used shifts the later arguments. In "drag Page 300 400 1" it is 1, so the target starts at
    // word 2 and the seconds are word 4; with two coordinates in front they are words 3 and 5.
    if (used == 0 || words.size() < 3 + used || pointAt(1 + used, to) != 2 || !secondsAt(3 + used, seconds)) {
        message = "usage: drag X1 Y1 X2 Y2 [SECONDS] | drag NAME X2 Y2 [SECONDS] (a shown object)";
        return false;
    }
    fingerAt_ = from;
    finger_.Press(screenAt(fingerAt_));
    slide(to, seconds);
    // The release takes one more frame after the slide, so a drag with the default time plays 16
    // frames at 60 a second.
    QueueFinger(finger_.Release(screenAt(fingerAt_)));
    return true;
}

void ScriptRunner::AdvanceSeconds(double seconds) {
    // Rounds to whole frames: at 60 a second 0.5 s is 30 frames, and anything under half a frame
    // plays none.
    const long frames = std::lround(seconds / runtime_.clock().FixedStep());
    for (long i = 0; i < frames; ++i) runtime_.Step();
}

// Runs one line and returns whether it held; message has a meaning only when it did not. Blank
// lines and comments hold. Solve sends the lines of its solution through here too.
bool ScriptRunner::RunLine(std::string_view line, std::string& message) {
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') return true;
    const std::string& command = words[0];
    const std::string rest = Rest(line);
    // May be null while nothing is loaded, so each command that uses it tests it. It is fetched
    // before the command runs and is out of date once a frame has been played.
    engine::Scene* scene = runtime_.activeScene();

    if (command == "tap" || command == "tap-image") return Tap(words, message);
    if (command == "drag" || command == "press" || command == "move" || command == "release")
        return Finger(words, message);
    if (command == "tap-until") {
        // tap-until NAME LABEL VALUE: a dial turned until its label shows VALUE.
        if (words.size() != 4) {
            message = "usage: tap-until NAME LABEL VALUE";
            return false;
        }
        // Looks up the scene and the label anew each time, since a tap may have replaced either. A
        // label that cannot be found counts as not showing VALUE, even when VALUE is "hidden".
        auto shows = [&]() {
            engine::Scene* now = runtime_.activeScene();
            engine::GameObject* label = now ? now->FindByPath(words[2]) : nullptr;
            if (!label) return false;
            // These two words are reserved: they ask about the object itself and are not compared
            // with its text or sprite.
            if (words[3] == "shown" || words[3] == "hidden") return label->activeInHierarchy() == (words[3] == "shown");
            if (const auto* text = label->GetComponent<engine::Text>()) return text->text == words[3];
            if (const auto* image = label->GetComponent<engine::Image>()) return image->sprite == words[3];
            return false;
        };
        // Looks before it taps, so a dial that is already right is not turned. The result of the
        // sixteenth tap is seen by the test after the loop.
        for (int taps = 0; taps < 16; ++taps) {
            if (shows()) return true;
            if (!Tap({"tap", words[1]}, message)) return false;
        }
        if (shows()) return true;
        message = fmt::format("{} does not show {} after 16 taps on {}", words[2], words[3], words[1]);
        return false;
    }
    if (command == "wait" || command == "frames") {
        double amount = 0;
        if (words.size() != 2 || !ParseNumber(words[1], amount) || amount < 0) {
            message = "usage: " + command + (command == "wait" ? " SECONDS" : " N");
            return false;
        }
        if (command == "wait") {
            AdvanceSeconds(amount);
        } else {
            // A fraction is rounded to the nearest whole number, with halves going up: "frames
            // 2.5" plays 3.
            for (long i = 0; i < std::lround(amount); ++i) runtime_.Step();
        }
        return true;
    }
    if (command == "expect-log" || command == "expect-no-log") {
        const auto& lines = log_.Lines();
        // The search begins at the mark and not at the first line, so a message seen before cannot
        // satisfy a second expectation.
        std::size_t found = logMark_;
        while (found < lines.size() && lines[found].text.find(rest) == std::string::npos) ++found;
        if (command == "expect-no-log") {
            // Something that must not have happened (a wrong code opening a lock): the mark stays.
            if (found == lines.size()) return true;
            message = "a log line since the last expect-log contains \"" + rest + "\": \"" + lines[found].text + "\"";
            return false;
        }
        if (found < lines.size()) {
            // The mark moves just past the line found. Lines skipped on the way are behind it now
            // and cannot be matched later, so expectations must stand in the order of the log. An
            // empty TEXT takes the next line, if there is one.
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
        // Being hidden requires that the object exists, so a misspelt name fails instead of
        // passing as hidden. A name with a slash is looked up as a path, any other is compared
        // with each object's name.
        bool exists = false;
        if (scene && rest.find('/') != std::string::npos)
            exists = scene->FindByPath(rest) != nullptr;
        else if (scene)
            scene->ForEachObject([&](engine::GameObject& o) { exists = exists || o.name() == rest; });
        if (shown) message = rest + " is shown";
        if (!exists) message = "there is no object named " + rest;
        return exists && !shown;
    }
    if (command == "explore") {
        double taps = 0;
        double seed = 0;
        if (words.size() != 3 || !ParseNumber(words[1], taps) || !ParseNumber(words[2], seed) || taps < 0 || seed < 0) {
            message = "usage: explore TAPS SEED";
            return false;
        }
        // TAPS is rounded to a whole number, while the seed is cut to one. It has passed through a
        // double, which holds whole numbers exactly up to 2^53.
        return Explore(std::lround(taps), static_cast<std::uint64_t>(seed), message);
    }
    if (command == "solve") return Solve(message);
    if (command == "check") {
        std::optional<std::string> wrong = CheckState();
        if (wrong) message = *wrong;
        return !wrong;
    }
    if (command == "screenshot") {
        if (!screenshot_) {
            message = "this build has no renderer to take a screenshot with";
            return false;
        }
        // The file name is everything after the command, spaces included. On failure the hook
        // writes its reason into message.
        return screenshot_(rest, message);
    }
    message = "unknown command \"" + command + "\"";
    return false;
}

ScriptResult ScriptRunner::Run(std::string_view script) {
    ScriptResult result;
    std::size_t start = 0;
    int number = 0;
    // The test is <= so that the last line runs without a newline at its end. For "a\nb" of size 3
    // the lines start at 0 and 2, and 4 ends the loop. A text that ends in a newline gives one
    // more, empty line, which holds.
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

// Gives the point, in reference coordinates, where a tap would really work on the target, or
// nullopt. It makes the checks of a tap by name without their messages, and adds that the point
// lies on the screen and that a button hit there is interactable. It plays no frame, so the answer
// describes the current moment only.
std::optional<glm::vec2> ScriptRunner::Reachable(engine::GameObject& target) {
    engine::Scene* scene = runtime_.activeScene();
    if (!scene || !target.activeInHierarchy()) return std::nullopt;
    std::string why;
    std::optional<glm::vec2> at = engine::TapPointOf(*scene, target, why);
    const glm::vec2 reference = runtime_.screen().reference;
    if (!at || at->x < 0 || at->x > reference.x || at->y < 0 || at->y > reference.y) return std::nullopt;
    const engine::TapHit hit = engine::HitTest(*scene, *at);
    if (!engine::TapReaches(hit, target)) return std::nullopt;
    // A disabled button still takes the hit but would not answer, so to a player it is no target.
    if (hit.button && !hit.button->interactable) return std::nullopt;
    if (hit.collider && engine::DrawnOver(*scene, *at, target, hit.distance, picker_)) return std::nullopt;
    if (overlayAt_) {
        const engine::Viewport viewport = runtime_.screen();
        if (overlayAt_(viewport.ReferenceToScreen(*at))) return std::nullopt;
    }
    return at;
}

// Returns false without playing a frame when the object is missing or out of reach. Callers rely
// on that to try several names in a row, of which at most one is tapped.
bool ScriptRunner::TapIfReachable(const std::string& name) {
    engine::Scene* scene = runtime_.activeScene();
    engine::GameObject* target = scene ? FindByName(*scene, name) : nullptr;
    std::optional<glm::vec2> at = target ? Reachable(*target) : std::nullopt;
    if (!at) return false;
    // Reachable made every check tap NAME makes.
    runtime_.QueueTap(runtime_.screen().ReferenceToScreen(*at));
    runtime_.Step();
    return true;
}

// True outside a close-up, which is told by the active camera being another than the main one.
// Inside one, some control that leads out has to be reachable now; the cases below are states that
// cover the usual back button for a while and have a way out of their own.
bool ScriptRunner::HasWayBack() {
    engine::Scene* scene = runtime_.activeScene();
    const engine::Camera* active = scene ? engine::Camera::Active(*scene) : nullptr;
    const engine::Camera* main = scene ? engine::Camera::Main(*scene) : nullptr;
    if (!active || !main || active == main) return true;  // not in a close-up
    // A full-screen ad over the close-up: its close button leads back to it.
    if (adClosePoint_ && adClosePoint_()) return true;
    // Leaving the scene: its white-out covers everything until the next scene comes.
    if (const engine::GameObject* white = scene->Find("WhiteCanvas/WhitePanel"); white && white->activeInHierarchy())
        return true;
    // FindAll may give several objects for a name, and one that can be reached is enough.
    for (const char* name : kWaysBack)
        for (engine::GameObject* o : scene->FindAll(name))
            if (Reachable(*o)) return true;
    // The open menu covers the close-up; its button closes it again.
    if (const engine::GameObject* menu = scene->Find("MenuCanvas/MenuPanel"); menu && menu->activeInHierarchy())
        if (engine::GameObject* button = scene->Find("MenuCanvas/MenuButton"); button && Reachable(*button))
            return true;
    // The item close-up covers the close-up's back arrow; the selected slot, tapped again,
    // closes it and shows the arrow.
    if (const engine::GameObject* panel = scene->Find("ItemCanvas/ZoomPanel"); panel && panel->activeInHierarchy())
        for (int slot = 0; slot < 10; ++slot)
            if (engine::GameObject* o = scene->Find(fmt::format("ItemCanvas/PanelItemBoxParent/Slot{}", slot));
                o && Reachable(*o))
                return true;
    return false;
}

// Returns the first rule that does not hold, or nullopt when all do. If save is given, it receives
// the state read on the way; it is left alone when an earlier rule failed or the file did not
// parse.
std::optional<std::string> ScriptRunner::CheckState(SaveState* save) {
    engine::Scene* scene = runtime_.activeScene();
    if (!scene) return "no scene is loaded";
    std::vector<engine::GameObject*> shared = scene->FindAll("SharedBackButton");
    // Inactive copies are allowed, so they are dropped before counting.
    std::erase_if(shared, [](const engine::GameObject* o) { return !o->activeInHierarchy(); });
    if (shared.size() > 1) {
        std::string paths;
        for (const engine::GameObject* o : shared) paths += (paths.empty() ? "" : ", ") + o->Path();
        return fmt::format("{} shared back buttons are shown ({})", shared.size(), paths);
    }
    if (!HasWayBack()) return "a close-up shows no way back that can be tapped";
    std::string error;
    std::optional<SaveState> read = ReadSave(runtime_, error);
    if (!read) return "the save does not parse: " + error;
    if (save) *save = std::move(*read);
    if (engine::GameObject* bar = scene->Find("PanelItemBoxParent")) {
        std::set<std::string> shown;
        std::string twice;
        // Counts only icons a player can see in the bar: active, with a sprite and not fully
        // transparent. The walk has no early exit, so once a double is found the remaining objects
        // are passed over.
        scene->ForEachObject([&](engine::GameObject& o) {
            const auto* image = o.GetComponent<engine::Image>();
            if (!twice.empty() || !image || o.name() != "Icon" || !o.activeInHierarchy() || image->sprite.empty() ||
                image->color.w <= 0.0f || !IsUnder(&o, *bar))
                return;
            if (!shown.insert(image->sprite).second) twice = image->sprite;
        });
        if (!twice.empty()) return "the item bar shows " + twice + " twice";
    }
    return std::nullopt;
}

// After every tap: no more than one shared back button; in a close-up a way back shown and
// reachable; the save parses and keeps every flag it had (but after a new game); no item twice
// in the bar; the scene's objects stay within bounds.
bool ScriptRunner::Explore(long taps, std::uint64_t seed, std::string& message) {
    // Every choice below draws from this one stream, so a seed repeats the same taps if the game
    // stands in the same state at the start.
    Dice dice(seed);
    // Everything done so far, in the script's own language, so that a failure can be played again
    // with Run.
    std::vector<std::string> script;
    std::string error;
    std::optional<SaveState> baseline = ReadSave(runtime_, error);
    // A save that cannot be read here is taken as empty and not reported; CheckState reads it
    // again after the first tap and fails there.
    if (!baseline) baseline = SaveState{};
    std::map<std::string, std::size_t> firstCount;
    auto fail = [&](long tap, const std::string& what) {
        std::string lines;
        // The indent does no harm when the lines are run as a script, since Words skips leading
        // spaces.
        for (const std::string& line : script) lines += "    " + line + "\n";
        message = fmt::format(
            "explore seed {}: after tap {} of {}: {}\n  the taps so far, as a script (run from where this explore "
            "began; its last line checks what failed):\n{}    check\n",
            seed, tap, taps, what, lines);
        return false;
    };
    auto frames = [&](long n) {
        for (long i = 0; i < n; ++i) runtime_.Step();
    };
    for (long tap = 1; tap <= taps; ++tap) {
        engine::Scene* scene = runtime_.activeScene();
        if (!scene) return fail(tap, "no scene is loaded");
        const bool inClear = runtime_.activeSceneName() == "ClearScene";
        auto leftOut = [&](const engine::TapHit& hit) {
            // Headless, Quit would end the run: the explorer never asks for it.
            return inClear && hit.button && hit.button->gameObject().name() == "ExitButton";
        };
        // What a player could tap now.
        std::vector<engine::GameObject*> targets;
        // Collects candidates by cheap tests only; Reachable is asked later, for the one picked.
        // The pointers are good until the next Step, which may destroy objects, and are not used
        // after it.
        scene->ForEachObject([&](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return;
            const auto* box = o.GetComponent<engine::BoxCollider>();
            const auto* button = o.GetComponent<engine::Button>();
            if ((box && box->enabled) || (button && button->interactable)) targets.push_back(&o);
        });
        std::optional<glm::vec2> point;
        std::string what;
        // A full-screen ad takes every tap: its close button is the one target.
        if (std::optional<glm::vec2> close = adClosePoint_ ? adClosePoint_() : std::nullopt) {
            // With the targets gone, about half of the rounds press the close button. Of the rest
            // one in eight taps a random point, and the others find nothing and wait.
            targets.clear();
            if (dice.Below(2) == 0) point = close, what = "the full-screen ad's close button";
        }
        if (!point && dice.Below(8) == 0) {
            for (int attempt = 0; attempt < 8 && !point; ++attempt) {
                const glm::vec2 reference = runtime_.screen().reference;
                // The half puts the point in the middle of a unit square: with a width of 1080, x
                // runs from 0.5 to 1079.5 and never lies on the edge.
                const glm::vec2 p(static_cast<float>(dice.Below(static_cast<std::uint64_t>(reference.x))) + 0.5f,
                                  static_cast<float>(dice.Below(static_cast<std::uint64_t>(reference.y))) + 0.5f);
                if (!leftOut(engine::HitTest(*scene, p))) point = p, what = "a random point";
            }
        }
        // Draws without putting back: a target that cannot be reached leaves the list, so the loop
        // ends after at most as many draws as there are targets.
        while (!point && !targets.empty()) {
            const auto pick = static_cast<std::size_t>(dice.Below(targets.size()));
            engine::GameObject* target = targets[pick];
            std::optional<glm::vec2> at = Reachable(*target);
            if (at && !leftOut(engine::HitTest(*scene, *at))) {
                point = at;
                what = target->Path();
            } else {
                targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(pick));
            }
        }
        if (!point) {
            // Nothing to tap (a fade, a loading scene): wait as a player would.
            script.push_back("frames 30");
            // The round counts as one of TAPS although nothing was tapped, and the checks below
            // are skipped for it.
            frames(30);
            continue;
        }
        // Asked before the tap is played, because afterwards the button, or the whole title scene,
        // may be gone.
        const engine::TapHit hit = engine::HitTest(*scene, *point);
        const bool newGame =
            runtime_.activeSceneName() == "TitleScene" && hit.button && hit.button->gameObject().name() == "ButtonYes";
        script.push_back("# " + what);
        // Written as coordinates and not by name, so the replay presses the same spot without the
        // checks a named tap makes. The comment line before it tells the reader what was there.
        script.push_back(fmt::format("tap {:.3f} {:.3f}", point->x, point->y));
        const engine::Viewport viewport = runtime_.screen();
        runtime_.QueueTap(viewport.ReferenceToScreen(*point));
        runtime_.Step();
        // Three in ten taps are followed at once by the next, five in ten by 0 to 19 frames and
        // two in ten by 30 to 89, so that taps fall both inside and after the game's animations.
        const std::uint64_t waitKind = dice.Below(10);
        const long wait = waitKind < 3   ? 0
                          : waitKind < 8 ? static_cast<long>(dice.Below(20))
                                         : 30 + static_cast<long>(dice.Below(60));
        if (wait > 0) script.push_back(fmt::format("frames {}", wait));
        frames(wait);
        // A new game may clear items and flags, so the comparison starts again from nothing.
        if (newGame) baseline = SaveState{};

        // Fetched again, since the frames just played may have loaded another scene.
        scene = runtime_.activeScene();
        if (!scene) return fail(tap, "no scene is loaded");
        const std::string sceneName = runtime_.activeSceneName();
        // In a close-up, a way back. A close-up's opening may hide it for a moment: up to a
        // second and a half for it to come.
        long settled = 0;
        // Looks every 10 frames and gives up after 90, which is the second and a half at 60 a
        // second. If no way back has come by then, CheckState below reports it.
        while (!HasWayBack() && settled < 90) {
            frames(10);
            settled += 10;
        }
        // Recorded as well, so the replay lets the same time pass before its next tap.
        if (settled > 0) script.push_back(fmt::format("frames {}", settled));
        SaveState save;
        if (std::optional<std::string> wrong = CheckState(&save)) return fail(tap, *wrong);
        // Progress may be gained but not lost: an entry that was true has to be true still, and a
        // list that became too short counts as a loss. Without a name for the index, the number is
        // reported.
        auto keeps = [&](const std::vector<bool>& before, const std::vector<bool>& now,
                         const std::vector<std::string>& names, const char* kind) -> std::optional<std::string> {
            for (std::size_t i = 0; i < before.size(); ++i)
                if (before[i] && (i >= now.size() || !now[i]))
                    return fmt::format("the save lost {} {}", kind, i < names.size() ? names[i] : std::to_string(i));
            return std::nullopt;
        };
        if (auto lost = keeps(baseline->got, save.got, itemNames_, "the taken item")) return fail(tap, *lost);
        if (auto lost = keeps(baseline->used, save.used, itemNames_, "the used item")) return fail(tap, *lost);
        if (auto lost = keeps(baseline->flags, save.flags, flagNames_, "the flag")) return fail(tap, *lost);
        // Done after the comparisons, as it empties save. Each tap is thus compared with the state
        // just before it, and an item gained late is guarded as well.
        baseline = std::move(save);
        // Bounded: a scene holds at most twice what it held when first seen, and a hundred more.
        std::size_t count = 0;
        scene->ForEachObject([&](engine::GameObject&) { ++count; });
        // emplace does not replace an entry that exists, so this is the count from the first
        // visit. A scene that held 150 objects then may hold up to 400.
        const std::size_t first = firstCount.emplace(sceneName, count).first->second;
        if (count > 2 * first + 100)
            return fail(tap, fmt::format("the scene {} holds {} objects (it began with {})", sceneName, count, first));
    }
    return true;
}

// Brings the game from any state to the room view facing north, or stops at the clear scene. Each
// round does one thing, the topmost first, and then looks again from the beginning, because a tap
// may uncover or open something else. The order of the tests follows what covers what, and 40
// rounds bound the search.
bool ScriptRunner::ToRoomView(std::string& message) {
    for (int round = 0; round < 40; ++round) {
        const std::string scene = runtime_.activeSceneName();
        if (scene == "ClearScene") return true;
        if (scene == "TitleScene") {
            // Continue is preferred, so that a game in progress is not started over. If neither
            // button can be reached, the title may still be fading in, and the round only waits.
            if (!TapIfReachable("ContinueButton") && !TapIfReachable("StartButton")) AdvanceSeconds(0.5);
            AdvanceSeconds(0.5);
            TapIfReachable("ButtonYes");  // a new game over an old one
            AdvanceSeconds(2.5);
            continue;
        }
        AdvanceSeconds(0.5);
        engine::Scene* now = runtime_.activeScene();
        if (!now) continue;
        // A full-screen ad comes before everything else because nothing under it can be tapped.
        if (std::optional<glm::vec2> close = adClosePoint_ ? adClosePoint_() : std::nullopt) {
            runtime_.QueueTap(runtime_.screen().ReferenceToScreen(*close));
            runtime_.Step();
            continue;
        }
        if (TapIfReachable("ButtonNo")) continue;  // a question: no
        // The notebook, a picture from it or a hint stands over the view: closed first.
        if (TapIfReachable("NotebookViewerClose") || TapIfReachable("NotebookCloseButton") ||
            TapIfReachable("HintCloseButton"))
            continue;
        if (now->Find("ItemEnglishName")) {
            // An item's close-up: put away by the chosen slot, tapped until it closes (a slot in
            // the middle of its taps opens it first). With nothing chosen (another slot, then an
            // empty one, tapped while it was open) the first item's slot takes three taps:
            // chosen, opened, closed. With the menu over the bar no slot can be tapped: the
            // menu is closed first, below.
            std::string chosen, first;
            for (int slot = 0; slot < 10; ++slot) {
                const std::string path = fmt::format("ItemCanvas/PanelItemBoxParent/Slot{}", slot);
                const engine::GameObject* icon = now->Find(path + "/Icon");
                const auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
                if (!image || image->sprite.empty() || image->color.w <= 0.0f) continue;
                if (first.empty()) first = path;
                if (now->Find(path + "/Highlight")) chosen = path;
            }
            const std::string& path = chosen.empty() ? first : chosen;
            bool tapped = false;
            // The close-up is looked for again before each tap, so the tapping stops as soon as it
            // has closed and does not choose or open the item once more.
            for (int tries = 0; tries < 3 && !path.empty() && runtime_.activeScene() &&
                                runtime_.activeScene()->Find("ItemEnglishName") && TapIfReachable(path);
                 ++tries) {
                tapped = true;
                AdvanceSeconds(0.3);
            }
            // If no slot could be reached, the round goes on to the other ways out below, down to
            // the menu button.
            if (tapped) continue;
        }
        bool back = false;
        // The || stops at the first name that could be tapped, so a round presses one way back at
        // most.
        for (const char* name : kWaysBack) back = back || TapIfReachable(name);
        if (back) continue;
        // An item left chosen: the solution's first tap on its slot would open its close-up
        // instead of choosing it. Its slot tapped twice (the close-up, then away) drops it.
        bool dropped = false;
        for (int slot = 0; slot < 10; ++slot) {
            const std::string path = fmt::format("ItemCanvas/PanelItemBoxParent/Slot{}", slot);
            const engine::GameObject* highlight = now->Find(path + "/Highlight");
            if (!highlight || !highlight->activeInHierarchy()) continue;
            // Stops early when the slot can no longer be reached; dropped is true if at least one
            // tap was made.
            for (int tries = 0; tries < 2 && TapIfReachable(path); ++tries) {
                dropped = true;
                AdvanceSeconds(0.3);
            }
            break;
        }
        if (dropped) continue;
        // A reachable ShojiTap is the sign for facing north. Otherwise each round turns the view
        // once to the right until it comes into reach.
        if (engine::GameObject* north = now->Find("ShojiTap"); north && Reachable(*north)) return true;
        if (TapIfReachable("RightArrow")) continue;
        // Neither a way back nor the arrows to be seen: the menu stands over the room.
        if (TapIfReachable("MenuButton")) continue;
    }
    message = "solve: no way back to the room view facing north (scene " + runtime_.activeSceneName() + ")";
    return false;
}

// Plays the solution step by step and judges each step by the save file, not by whether all its
// taps succeeded. Steps the save shows as done are passed over, so it can start in the middle of a
// game. Every step is begun from the room view that ToRoomView restores.
bool ScriptRunner::Solve(std::string& message) {
    if (solution_.empty()) {
        message = "solve: this content has no solution (solution.script)";
        return false;
    }
    // A heading line "step NAME: CONDITION, CONDITION" and the script lines up to the next
    // heading. The conditions say what the save must hold once the step is done.
    struct Step {
        std::string name;
        std::vector<std::string> conditions;
        std::vector<std::string> lines;
    };
    std::vector<Step> steps;
    std::istringstream in(solution_);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("step ", 0) == 0) {
            Step step;
            // Split at the last ": ", so the name itself may contain one. "step open box: got key,
            // box" gives the name "open box" and the conditions "got key" and "box"; the 5 below
            // is the length of "step ".
            const std::size_t colon = line.rfind(": ");
            step.name = line.substr(5, colon == std::string::npos ? std::string::npos : colon - 5);
            if (colon != std::string::npos) {
                std::istringstream conditions(line.substr(colon + 2));
                for (std::string c; std::getline(conditions, c, ',');) {
                    c.erase(0, c.find_first_not_of(' '));
                    if (!c.empty()) step.conditions.push_back(c);
                }
            }
            steps.push_back(std::move(step));
        } else if (!steps.empty()) {
            // Lines before the first heading belong to no step and are dropped.
            steps.back().lines.push_back(line);
        }
    }
    // What of a step's conditions does not hold in the save now.
    auto missing = [&](const Step& step, std::string& error) -> std::optional<std::vector<std::string>> {
        // Read from the file at each call, so the answer includes whatever the last taps saved.
        std::optional<SaveState> save = ReadSave(runtime_, error);
        if (!save) return std::nullopt;
        std::vector<std::string> out;
        for (const std::string& c : step.conditions) {
            // "got key" asks for the item key; a condition without "got " names a flag. A name in
            // neither table is an error and not merely missing, so a misspelt solution stops the
            // run instead of looking unfinished.
            const bool item = c.rfind("got ", 0) == 0;
            const std::string name = item ? c.substr(4) : c;
            const std::vector<std::string>& names = item ? itemNames_ : flagNames_;
            const std::vector<bool>& values = item ? save->got : save->flags;
            const auto at = std::find(names.begin(), names.end(), name);
            if (at == names.end()) {
                error = "the solution names an unknown " + std::string(item ? "item " : "flag ") + name;
                return std::nullopt;
            }
            const auto index = static_cast<std::size_t>(at - names.begin());
            if (index >= values.size() || !values[index]) out.push_back(c);
        }
        return out;
    };
    if (!ToRoomView(message)) return false;
    for (const Step& step : steps) {
        if (runtime_.activeSceneName() == "ClearScene") return true;
        std::string error;
        std::optional<std::vector<std::string>> left = missing(step, error);
        if (!left) {
            message = "solve: " + error;
            return false;
        }
        // Already done according to the save. A step without conditions cannot be recognised in
        // this way and is always played.
        if (!step.conditions.empty() && left->empty()) continue;
        std::string blocked;
        for (const std::string& line : step.lines) {
            const std::vector<std::string> words = Words(line);
            // Expectations are left out: they check what the log or the screen says in a full
            // play, while here the step's conditions decide.
            if (words.empty() || words[0][0] == '#' || words[0].rfind("expect", 0) == 0) continue;
            std::string why;
            if (RunLine(line, why)) continue;
            // Covers tap, tap-image and tap-until. Any other command that fails, such as a drag,
            // ends the solve at once.
            if (words[0].rfind("tap", 0) != 0) {
                message = "solve: step " + step.name + ": " + line + ": " + why;
                return false;
            }
            // Not there now (taken, open, already right): passed over, and remembered in
            // case the step does not get done.
            if (blocked.empty()) blocked = line + " (" + why + ")";
        }
        // Lets the last tap's effects run and reach the save file before the conditions are read
        // again.
        AdvanceSeconds(1.0);
        left = missing(step, error);
        if (!left) {
            message = "solve: " + error;
            return false;
        }
        // A step without conditions is taken as the final one. It is judged by the scene instead,
        // and gets 4 seconds in all for the clear scene to come.
        const bool last = step.conditions.empty();
        if (last) AdvanceSeconds(3.0);
        if ((last && runtime_.activeSceneName() != "ClearScene") || !left->empty()) {
            std::string still;
            for (const std::string& c : *left) still += (still.empty() ? "" : ", ") + c;
            message = "solve: step " + step.name + " did not get done" +
                      (still.empty() ? "" : " (still to do: " + still + ")") +
                      (blocked.empty() ? "" : "; the first tap that could not be made: " + blocked);
            return false;
        }
        // Leaves whatever close-up the step ended in, since the next step's taps start from the
        // room view.
        if (!last && !ToRoomView(message)) return false;
    }
    if (runtime_.activeSceneName() == "ClearScene") return true;
    message = "solve: every step played, but the scene is " + runtime_.activeSceneName();
    return false;
}

}  // namespace driver

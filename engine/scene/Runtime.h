#pragma once
// The main loop's state: the clock, the scene that is loaded, timed routines, tweens and the
// taps waiting to be delivered. Hosts (the headless driver, the desktop window, the web
// page, tests) create one Runtime and call Frame() once per frame.
//
// One frame, in order:
//   1. the clock advances by the frame's delta;
//   2. start steps of components created or shown since the last frame;
//   3. the taps and drags queued since the last frame go to the pointer handler (UI first,
//      then the 3D room);
//   4. Update of every started component on a shown object;
//   5. timed routines and delayed calls whose wait is over;
//   6. tweens; then the frame hooks (ads events, audio);
//   7. end of frame: destroyed objects are removed, then a requested scene load replaces
//      the scene (ending every routine and tween).

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/PointerEvent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "engine/scene/Viewport.h"
#include "engine/tween/TweenManager.h"

namespace engine {

class Runtime {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using FrameHook = std::function<void(double now, double dt)>;
    // Returns true when it consumed the tap (an ad shown over the game, for instance). Asked
    // of a drag's start, it holds the whole drag back from the scene.
    using TapInterceptor = std::function<bool(const PointerEvent& event)>;
    // Takes a tap or a drag's step to the scene (the input module's tap router, see RouteTaps
    // there).
    using PointerHandler = std::function<void(Scene& scene, const PointerEvent& event, const Viewport& screen)>;

    // Any number of runtimes may live side by side, each with services of its own.
    explicit Runtime(Services services = {}, double fixedStep = 1.0 / 60.0);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // What the host gave this runtime (engine/scene/Services.h).
    Services& services() { return services_; }
    const Services& services() const { return services_; }

    Clock& clock() { return clock_; }
    RoutineScheduler& routines() { return routines_; }
    TweenManager& tweens() { return tweens_; }

    // Scenes: builders registered in code, else the content's scene of that name.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    // Replaces the scene at the end of the current frame.
    void LoadScene(const std::string& name);
    // Replaces the scene now (hosts at start-up, tests). False when the scene could not be
    // read; the current scene then stays. Problems are written to the error log.
    bool LoadSceneNow(const std::string& name);
    // Ends the scene now, leaving none (hosts at shut-down, tests).
    void UnloadScene() { ReplaceScene(nullptr); }
    Scene* activeScene() const { return scene_.get(); }
    const std::string& activeSceneName() const;

    // Screen size in pixels; taps arrive in screen pixels, origin top-left, y down.
    glm::vec2 screenSize() const { return screenSize_; }
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    // The safe area's insets from the screen's edges, in screen pixels (the page's
    // env(safe-area-inset-*) times the pixel ratio).
    EdgeInsets safeArea() const { return safeArea_; }
    void SetSafeArea(EdgeInsets insets) { safeArea_ = insets; }
    // How the game lies on the screen as it stands: what canvases, taps and the driver use.
    Viewport screen() const { return Viewport::Fit(screenSize_, safeArea_); }
    // Every text is drawn at its font size times this (the player's text-size choice; 1 as
    // laid out). Boxes that grow with their text (ColumnLayout) follow at the next frame.
    float textScale() const { return textScale_; }
    void SetTextScale(float scale) { textScale_ = scale > 0.0f ? scale : 1.0f; }
    void QueueTap(glm::vec2 screenPoint) { QueuePointer({PointerPhase::Tap, screenPoint}); }
    void QueuePointer(const PointerEvent& event) { pointer_.push_back(event); }
    void SetTapInterceptor(TapInterceptor interceptor) { tapInterceptor_ = std::move(interceptor); }
    // Without a handler queued taps and drags are dropped (a runtime that only plays a scene).
    void SetPointerHandler(PointerHandler handler) { pointerHandler_ = std::move(handler); }
    int AddFrameHook(FrameHook hook);

    void Frame(double dt);
    // One frame of the clock's fixed step.
    void Step() { Frame(clock_.FixedStep()); }

private:
    void ReplaceScene(std::unique_ptr<Scene> next);

    Services services_;
    int logSinkId_ = 0;
    Clock clock_;
    RoutineScheduler routines_;
    TweenManager tweens_;
    std::unique_ptr<Scene> scene_;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::optional<std::string> pendingScene_;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    EdgeInsets safeArea_;
    float textScale_ = 1.0f;
    std::vector<PointerEvent> pointer_;
    bool dragHeldBack_ = false;  // the interceptor took the drag under way
    TapInterceptor tapInterceptor_;
    PointerHandler pointerHandler_;
    std::vector<std::pair<int, FrameHook>> frameHooks_;
    int nextHookId_ = 1;
};

}  // namespace engine

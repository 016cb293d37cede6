/*
 * Owns the loaded scene and advances it, together with the clock, routines and tweens, one frame
 * at a time. Input and scene requests are queued between or during frames and consumed at fixed
 * points in Frame: pointer events before components update, a requested load after destroyed
 * objects are flushed. Both ways of loading end in ReplaceScene, which also clears the routines
 * and tweens of the scene that goes.
 */
#include "engine/scene/Runtime.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

Runtime::Runtime(Services services, double fixedStep) : services_(std::move(services)), clock_(fixedStep) {
    if (services_.logSink) logSinkId_ = Log::AddSink(services_.logSink);
}

// The scene goes first, so OnDestroy steps run while the scheduler and tween manager still exist.
// The log sink goes last, so messages logged during the teardown still reach it.
Runtime::~Runtime() {
    scene_.reset();
    routines_.StopAll();
    tweens_.KillAll();
    if (logSinkId_ != 0) Log::RemoveSink(logSinkId_);
}

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

void Runtime::LoadScene(const std::string& name) { pendingScene_ = name; }

const std::string& Runtime::activeSceneName() const {
    static const std::string none;
    return scene_ ? scene_->name() : none;
}

// A registered builder wins over content of the same name. On the content path nothing is replaced
// until a definition was read, which is what lets the current scene stay on failure.
bool Runtime::LoadSceneNow(const std::string& name) {
    auto next = std::make_unique<Scene>(*this, name);
    if (auto builder = builders_.find(name); builder != builders_.end()) {
        // The old scene goes first, so services of the new one register cleanly.
        ReplaceScene(nullptr);
        builder->second(*next);
    } else {
        if (!services_.content) {
            Log::Error("Scene " + name + " could not be loaded: the runtime has no content; the current scene stays");
            return false;
        }
        SceneReadResult read = services_.content->ReadScene(name);
        // Errors alone do not stop the load; only a missing definition does.
        for (const auto& e : read.errors) Log::Error("Scene " + name + ": " + e);
        if (!read.definition) {
            Log::Error("Scene " + name + " could not be loaded from " + services_.content->ScenePath(name) +
                       "; the current scene stays");
            return false;
        }
        ReplaceScene(nullptr);
        for (const auto& e : BuildScene(read.definition, *next)) Log::Error("Scene " + name + ": " + e);
    }
    // Installed before the creation steps, so components that ask for activeScene() in Awake or
    // Start get this scene.
    ReplaceScene(std::move(next));
    scene_->RunCreationAndStartSteps();
    return true;
}

// Routines and tweens are cleared only when a scene is being removed. Those started while the new
// scene is built therefore survive its installation, since scene_ is already null by then.
void Runtime::ReplaceScene(std::unique_ptr<Scene> next) {
    if (scene_) {
        scene_.reset();
        routines_.StopAll();
        tweens_.KillAll();
    }
    scene_ = std::move(next);
}

int Runtime::AddFrameHook(FrameHook hook) {
    frameHooks_.emplace_back(nextHookId_, std::move(hook));
    return nextHookId_++;
}

void Runtime::Frame(double dt) {
    clock_.Advance(dt);
    const double now = clock_.Time();
    if (scene_) scene_->RunPendingStarts();

    std::vector<PointerEvent> pointer;
    // Events queued by a handler during delivery land in the emptied member and wait for the next
    // frame.
    pointer.swap(pointer_);
    for (const PointerEvent& event : pointer) {
        if (event.phase == PointerPhase::Tap || event.phase == PointerPhase::DragStart) {
            const bool taken = tapInterceptor_ && tapInterceptor_(event);
            // The answer given at DragStart holds for the drag's later events, until the next
            // DragStart; a Tap leaves it unchanged.
            if (event.phase == PointerPhase::DragStart) dragHeldBack_ = taken;
            if (taken) continue;
        } else if (dragHeldBack_) {
            continue;
        }
        if (scene_ && pointerHandler_) pointerHandler_(*scene_, event, screen());
    }

    if (scene_) scene_->UpdateComponents();
    routines_.Update(now);
    tweens_.Update(clock_.DeltaTime());
    for (auto& [id, hook] : frameHooks_) hook(now, clock_.DeltaTime());

    if (scene_) scene_->FlushDestroyed();
    if (pendingScene_) {
        // Cleared before loading, so a LoadScene call from the new scene's own Start is kept for
        // the end of the next frame.
        const std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        LoadSceneNow(name);
    }
}

}  // namespace engine

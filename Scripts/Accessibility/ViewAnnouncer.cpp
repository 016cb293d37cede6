/*
 * Polls the cameras on each Update, reduces the current view to one optional number and announces
 * a name only when that number has changed. Close-ups and walls share the same number line, so a
 * single comparison catches a move between them as well as within either group. The names come
 * from two lists that ReadNames fills from scene data.
 */
#include "Scripts/Accessibility/ViewAnnouncer.h"

#include "Scripts/Cameras/CameraManager.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"

namespace game {

void ViewAnnouncer::Update() {
    const CameraManager* cameras = CameraManager::instance;
    if (!cameras) return;
    const bool inCloseUp = cameras->backArrow && cameras->backArrow->activeSelf();
    std::optional<int> view;
    const ViewName* name = nullptr;
    // A close-up with no shown position leaves view empty. That clears last_, so the next view is
    // announced even if it is the one heard before.
    if (inCloseUp && SubCameraZoomSetter::instance && SubCameraZoomSetter::instance->shownPosition) {
        const int index = static_cast<int>(*SubCameraZoomSetter::instance->shownPosition);
        view = index;
        if (static_cast<std::size_t>(index) < closeUps.size()) name = &closeUps[static_cast<std::size_t>(index)];
    } else if (!inCloseUp) {
        const int direction = cameras->currentDirection;
        // Walls count down from -1 to stay apart from close-up indices, which count up from 0:
        // direction 0 gives -1 and direction 3 gives -4.
        view = -1 - direction;
        if (direction >= 0 && static_cast<std::size_t>(direction) < walls.size())
            name = &walls[static_cast<std::size_t>(direction)];
    }
    if (view == last_) return;
    // Recorded even when no name was found, so leaving an unnamed view for the former one
    // announces that one again.
    last_ = view;
    if (name) runtime().services().GetPlatform().Announce(name->en + "\n" + name->ja);
}

namespace {

// A list of { "en": ..., "ja": ... } names.
bool ReadNames(const engine::DataValue& v, engine::LoadContext& ctx, std::vector<ViewName>& out) {
    if (!v.IsArray()) {
        ctx.Error("expected a list of view names, found " + v.Describe());
        return false;
    }
    out.assign(v.AsArray().size(), ViewName{});
    bool ok = true;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const engine::DataValue& entry = v.AsArray()[i];
        const engine::DataValue* en = entry.Get("en");
        const engine::DataValue* ja = entry.Get("ja");
        if (!en || !ja || !en->IsString() || !ja->IsString()) {
            ctx.Error("view name " + std::to_string(i) + ": expected { \"en\": ..., \"ja\": ... }, found " +
                      entry.Describe());
            // The loop goes on, so one load reports every bad entry and keeps the good ones,
            // though the result is false.
            ok = false;
            continue;
        }
        out[i] = {en->AsString(), ja->AsString()};
    }
    return ok;
}

}  // namespace

ENGINE_REGISTRATION(ViewAnnouncer, registry) {
    registry.Register<ViewAnnouncer>("ViewAnnouncer")
        .Custom("closeUps", [](ViewAnnouncer& a, const engine::DataValue& v,
                               engine::LoadContext& ctx) { return ReadNames(v, ctx, a.closeUps); })
        .Custom("walls", [](ViewAnnouncer& a, const engine::DataValue& v, engine::LoadContext& ctx) {
            return ReadNames(v, ctx, a.walls);
        });
}

}  // namespace game

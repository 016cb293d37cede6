#include "Scripts/Accessibility/ViewAnnouncer.h"

#include "Scripts/Cameras/CameraManager.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"

namespace game {

void ViewAnnouncer::Update() {
    const CameraManager* cameras = CameraManager::instance;
    if (!cameras) return;
    const bool inCloseUp = cameras->backArrow && cameras->backArrow->activeSelf();
    std::optional<int> view;
    const ViewName* name = nullptr;
    if (inCloseUp && SubCameraZoomSetter::instance && SubCameraZoomSetter::instance->shownPosition) {
        const int index = static_cast<int>(*SubCameraZoomSetter::instance->shownPosition);
        view = index;
        if (static_cast<std::size_t>(index) < closeUps.size()) name = &closeUps[static_cast<std::size_t>(index)];
    } else if (!inCloseUp) {
        const int direction = cameras->currentDirection;
        view = -1 - direction;
        if (direction >= 0 && static_cast<std::size_t>(direction) < walls.size())
            name = &walls[static_cast<std::size_t>(direction)];
    }
    if (view == last_) return;
    last_ = view;
    if (name) runtime().services().GetPlatform().Announce(name->en + "\n" + name->ja);
}

}  // namespace game

#pragma once
// Tells a screen reader the name of each view as the player enters it, in English and
// Japanese ("Desk" / "机"): a close-up by its viewpoint, the room by the wall it faces. It
// watches the cameras rather than being called by them, so no view can be missed.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "engine/scene/Component.h"

namespace game {

struct ViewName {
    std::string en;
    std::string ja;
};

class ViewAnnouncer : public engine::Component {
public:
    std::vector<ViewName> closeUps;  // scene data: one per viewpoint, in subCameraPositions order
    std::vector<ViewName> walls;     // scene data: North, East, South, West

    void Update() override;

private:
    // What was announced last: a viewpoint, or a wall (as -1 - direction).
    std::optional<int> last_;
};

}  // namespace game

/*
 * Registers the ZoomPanel component with the engine's registry under the name "ZoomPanel", binding
 * three of its members as fields and two of its methods as handlers.
 */
#include "Scripts/ZoomPanel/ZoomPanel.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterZoomPanelComponents(engine::Registry& registry) {
    registry.Register<ZoomPanel>("ZoomPanel")
        .Field("zoomPanel", &ZoomPanel::zoomPanel)
        .Field("zoomObjParent", &ZoomPanel::zoomObjParent)
        .Field("CameraMovePanel", &ZoomPanel::CameraMovePanel)
        .Handler("OnClickZoom", &ZoomPanel::OnClickZoom)
        .Handler("HideZoomPanel", &ZoomPanel::HideZoomPanel);
}

}  // namespace game

#pragma once
// The item close-up: a panel over the game view showing the selected item as a model with
// its English and Japanese names. While it is open the camera-moving controls are hidden.

#include "Scripts/Items/Item.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class ZoomPanel : public engine::Component {
public:
    engine::ObjectRef zoomPanel;        // scene data: the panel shown and hidden
    engine::ObjectRef zoomObjParent;    // scene data: where the model goes
    engine::ObjectRef CameraMovePanel;  // scene data: the camera-moving controls
    engine::ObjectRef zoomItem;         // the model made for the close-up, or none
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Text> itemEnglishName;
    engine::Ref<engine::Text> itemJapaneseName;
    static inline ZoomPanel* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Opens the close-up for the item selected in the item bar.
    void OnClickZoom();
    void ShowItem();
    void ShowItemName(Item::Type selectItemType);
    // Closes the close-up; the model stays under the hidden panel until the next ShowItem.
    void HideZoomPanel();
    // The panel is drawn through whichever camera the room view or a close-up uses.
    void SetRenderCamera(engine::Camera* camera);
};

}  // namespace game

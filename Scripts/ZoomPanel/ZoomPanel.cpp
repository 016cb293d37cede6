/*
 * Shows the selected item as a model with its names, through one panel that others reach by the
 * static instance. Awake claims that instance, Start finds the two labels and closes the panel,
 * OnClickZoom opens it and has ShowItem replace the model and the names, and HideZoomPanel closes
 * it and brings the camera controls back.
 */
#include "Scripts/ZoomPanel/ZoomPanel.h"

#include <string_view>

#include "Scripts/Items/ItemBox.h"
#include "Scripts/Items/ItemDatabase.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {

// Searches depth first: each child is tested before its own children, and the first match wins.
// The root itself is not tested, and null means that no descendant has the name.
engine::GameObject* FindDescendant(engine::GameObject& root, std::string_view name) {
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        engine::GameObject& child = root.Child(i);
        if (child.name() == name) return &child;
        if (engine::GameObject* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void ZoomPanel::Awake() {
    // A second panel destroys its own object and returns before touching instance, so the first
    // one stays in charge.
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    // Cameras may hand over their camera before this panel's start step.
    canvas = gameObject().GetComponentInParent<engine::Canvas>();
}

void ZoomPanel::OnDestroy() {
    // The check matters for such a duplicate: its destruction must not clear the pointer to the
    // panel still in use.
    if (instance == this) instance = nullptr;
}

void ZoomPanel::Start() {
    canvas = gameObject().GetComponentInParent<engine::Canvas>();
    // Falls back to the canvas above the panel object when this component does not sit under one
    // itself.
    if (!canvas && zoomPanel) canvas = zoomPanel->GetComponentInParent<engine::Canvas>();

    // The labels sit inside the panel, which the scene data may keep hidden until it opens.
    const auto label = [this](std::string_view name) -> engine::Text* {
        // Tries the whole scene, then the panel's descendants, then this object's own. A label
        // that is not found is logged and stays null, which ShowItemName allows for.
        engine::GameObject* object = scene().Find(name);
        if (!object && zoomPanel) object = FindDescendant(*zoomPanel, name);
        if (!object) object = FindDescendant(gameObject(), name);
        engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        if (!text) logger().ErrorF("ZoomPanel: no text label named {}", name);
        return text;
    };
    itemEnglishName = label("ItemEnglishName");
    if (itemEnglishName) logger().Info(itemEnglishName->text);
    itemJapaneseName = label("ItemJapaneseName");
    HideZoomPanel();
}

void ZoomPanel::OnClickZoom() {
    if (zoomPanel) zoomPanel->SetActive(true);
    ShowItem();
}

void ZoomPanel::ShowItem() {
    // The previous model is removed here rather than on closing, and the reference is cleared
    // before the early return below, so it does not go on naming a destroyed object.
    if (zoomItem) scene().Destroy(zoomItem.Get());
    zoomItem.Reset();

    const std::shared_ptr<Item> item = ItemBox::instance ? ItemBox::instance->GetSelectItem() : nullptr;
    if (!item) {
        logger().Error("ZoomPanel: opened with no item selected");
        return;
    }
    logger().Info(fmt::format("今拡大しようとしているアイテムは{}", Item::TypeName(item->type)));
    // The model may be null, for one when there is no item database; the remaining steps still run
    // without it.
    engine::GameObject* model = ItemDatabase::instance ? ItemDatabase::instance->CreateZoomItem(item->type) : nullptr;
    zoomItem = model;
    // SetParent keeps the template's local placement, now relative to the panel.
    if (model && zoomObjParent) model->SetParent(zoomObjParent.Get());
    ShowItemName(item->type);
    if (CameraMovePanel) CameraMovePanel->SetActive(false);
}

void ZoomPanel::ShowItemName(Item::Type selectItemType) {
    if (!ItemDatabase::instance) return;
    // Index 0 holds the English name and index 1 the Japanese one.
    const std::array<std::string, 2> names = ItemDatabase::instance->GetZoomItemName(selectItemType);
    if (itemEnglishName) itemEnglishName->text = names[0];
    if (itemJapaneseName) itemJapaneseName->text = names[1];
}

void ZoomPanel::HideZoomPanel() {
    if (zoomPanel) zoomPanel->SetActive(false);
    if (CameraMovePanel) CameraMovePanel->SetActive(true);
}

void ZoomPanel::SetRenderCamera(engine::Camera* camera) {
    // Looks the canvas up on demand in case none has been found yet; if there is still none, the
    // camera passed in is not kept.
    if (!canvas) canvas = gameObject().GetComponentInParent<engine::Canvas>();
    if (canvas) canvas->renderCamera = engine::Ref<engine::Camera>(camera);
}

ENGINE_REGISTRATION(ZoomPanel, registry) {
    registry.Register<ZoomPanel>("ZoomPanel")
        .Field("zoomPanel", &ZoomPanel::zoomPanel)
        .Field("zoomObjParent", &ZoomPanel::zoomObjParent)
        .Field("CameraMovePanel", &ZoomPanel::CameraMovePanel)
        .Handler("OnClickZoom", &ZoomPanel::OnClickZoom)
        .Handler("HideZoomPanel", &ZoomPanel::HideZoomPanel);
}

}  // namespace game

/*
 * Runs one shared yes/no dialog through the static instance pointer. A caller first runs OpenMenu,
 * which shows the panel, fills in both texts and builds a new Yes button, then AddYesAction to
 * attach the answer's effect to that button. CloseMenu hides the panel and destroys the button, so
 * an action lasts for one question.
 */
#include "Scripts/Comfirmation/Comfirmation.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace game {

void Comfirmation::Awake() {
    // The first one to wake keeps the place; a later one destroys its own object and leaves
    // instance alone.
    if (instance != nullptr && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void Comfirmation::Start() {
    if (instance != this) return;  // a duplicate on its way out
    if (comfirmationPanel) comfirmationPanel->SetActive(false);
}

void Comfirmation::OnDestroy() {
    // A destroyed duplicate must not clear the pointer to the one in use.
    if (instance == this) instance = nullptr;
}

void Comfirmation::OpenMenu(const std::string& en, const std::string& ja) {
    if (comfirmationPanel) comfirmationPanel->SetActive(true);
    if (textEn) textEn->text = en;
    if (textJa) textJa->text = ja;
    runtime().services().GetPlatform().Announce(en + "\n" + ja);
    CreateButtonYes();
}

void Comfirmation::CreateButtonYes() {
    if (!buttonYes) {
        logger().Error("Comfirmation: no Yes button template (buttonYes) in the scene data");
        objButtonYes.Reset();
        return;
    }
    objButtonYes = engine::ObjectRef(scene().Instantiate(buttonYes, buttonYesParent.Get()));
}

void Comfirmation::OnNoButton() { CloseMenu(); }

void Comfirmation::CloseMenu() {
    if (comfirmationPanel) comfirmationPanel->SetActive(false);
    // Closing twice is harmless: after the Reset below, Get finds no button to destroy.
    if (engine::GameObject* yes = objButtonYes.Get()) scene().Destroy(yes);
    objButtonYes.Reset();
}

void Comfirmation::AddYesAction(std::function<void()> action) {
    engine::GameObject* yes = objButtonYes.Get();
    // With no Yes button (dialog closed, or no template) the action is dropped silently, so this
    // must come after OpenMenu.
    if (yes == nullptr) return;
    engine::Button* button = yes->GetComponent<engine::Button>();
    if (button == nullptr) button = &yes->AddComponent<engine::Button>();
    button->AddListener(std::move(action));
}

ENGINE_REGISTRATION(Comfirmation, registry) {
    registry.Register<Comfirmation>("Comfirmation")
        .Field("comfirmationPanel", &Comfirmation::comfirmationPanel)
        .Field("textEn", &Comfirmation::textEn)
        .Field("textJa", &Comfirmation::textJa)
        .Field("buttonYesParent", &Comfirmation::buttonYesParent)
        .Field("buttonYes", &Comfirmation::buttonYes)
        .Handler("OnNoButton", &Comfirmation::OnNoButton)
        .Handler("CloseMenu", &Comfirmation::CloseMenu);
}

}  // namespace game

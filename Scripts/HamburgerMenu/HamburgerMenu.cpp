/*
 * Opens and closes the menu panel and switches between its pages. ToggleMenu decides by isOpen,
 * and page changes go through OnClickMenu, which relies on current to know which page to hide. The
 * walkthrough runs through several steps: onClickButton03 asks in the shared Comfirmation dialog,
 * OnClickComfirmWatch closes that dialog and starts the ad, and OnUserEarnedReward or
 * OpenWalkThrough shows page 3. If there is no GoogleAds instance, page 3 is shown at once.
 */
#include "Scripts/HamburgerMenu/HamburgerMenu.h"

#include <cstddef>

#include "Scripts/Ads/GoogleAds.h"
#include "Scripts/Cameras/SubCameraZoomSetter.h"
#include "Scripts/Comfirmation/Comfirmation.h"
#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace game {

namespace {

// Looks a page up by number. A number outside menus is logged and gives null, so callers test the
// result before using it.
engine::GameObject* Page(engine::Logger& log, const std::vector<engine::ObjectRef>& menus, int number) {
    if (number < 0 || static_cast<std::size_t>(number) >= menus.size()) {
        log.ErrorF("HamburgerMenu: no page {} in menus ({} pages)", number, menus.size());
        return nullptr;
    }
    return menus[static_cast<std::size_t>(number)].Get();
}

}  // namespace

// Puts the panel in the closed state that isOpen starts with, whatever the scene had it show.
void HamburgerMenu::Start() {
    if (menuPanel) menuPanel->SetActive(false);
    MovePanel(closePosition);
}

void HamburgerMenu::ToggleMenu() {
    if (isOpen) {
        CloseMenu();
    } else {
        // Its way back to the title would leave a close-up's opening unfinished.
        SubCameraZoomSetter::FinishOpeningsBeforeExit();
        OpenMenu();
    }
}

void HamburgerMenu::OpenMenu() {
    if (menuPanel) menuPanel->SetActive(true);
    // Hides all pages, not just current, because the scene may start with several of them active.
    for (const engine::ObjectRef& page : menus)
        if (page) page->SetActive(false);
    OnClickMenu(0);
    MovePanel(openPosition);
    isOpen = true;
}

// The page shown stays as it is; the next opening starts at page 0 anyway.
void HamburgerMenu::CloseMenu() {
    if (menuPanel) menuPanel->SetActive(false);
    MovePanel(closePosition);
    isOpen = false;
}

// The panel is a UI element: its anchored position is what places it on the canvas, so it
// follows the local position.
void HamburgerMenu::MovePanel(glm::vec3 localPosition) {
    // Without a panel there is nothing to move, so opening and closing still work on the flag and
    // the pages.
    engine::GameObject* panel = menuPanel.Get();
    if (panel == nullptr) return;
    panel->transform().SetLocalPosition(localPosition);
    if (auto* rect = panel->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {localPosition.x, localPosition.y};
}

void HamburgerMenu::OnClickMenu(int menuNumber) {
    if (backButton) backButton->SetActive(menuNumber != 0);
    // The old page is hidden before the new one is shown. In the other order, choosing the page
    // already shown (current 0, menuNumber 0) would leave it hidden.
    if (engine::GameObject* shown = Page(logger(), menus, current)) shown->SetActive(false);
    if (engine::GameObject* next = Page(logger(), menus, menuNumber)) next->SetActive(true);
    current = menuNumber;
}

void HamburgerMenu::OnBackButton() { OnClickMenu(0); }

void HamburgerMenu::onClickButton03() {
    Comfirmation* dialog = Comfirmation::instance;
    if (dialog == nullptr) {
        logger().Error("HamburgerMenu: no Comfirmation in the scene");
        return;
    }
    dialog->OpenMenu(kWalkthroughQuestionEn, kWalkthroughQuestionJa);
    engine::GameObject* yes = dialog->objButtonYes.Get();
    if (yes == nullptr) return;
    engine::Button* button = yes->GetComponent<engine::Button>();
    // The yes object may come without a Button; one is added so that there is something to listen
    // on.
    if (button == nullptr) button = &yes->AddComponent<engine::Button>();
    // The listener holds a Ref instead of a bare this, so a tap that comes after the menu is gone
    // does nothing.
    button->AddListener([self = engine::Ref<HamburgerMenu>(this)] {
        if (self) self->OnClickComfirmWatch();
    });
}

void HamburgerMenu::OnClickComfirmWatch() {
    // The dialog closes first, so it is gone whether an ad follows or page 3 opens directly.
    if (Comfirmation::instance != nullptr) Comfirmation::instance->CloseMenu();
    if (GoogleAds::instance == nullptr) {
        // Without the ad wrapper there is no ad to wait for, and the walkthrough is never
        // withheld for lack of one.
        logger().Error("HamburgerMenu: no GoogleAds in the scene");
        OnClickMenu(3);
        return;
    }
    GoogleAds::instance->ShowAd();
}

void HamburgerMenu::OnUserEarnedReward() { OnClickMenu(3); }

void HamburgerMenu::OpenWalkThrough() { OnClickMenu(3); }

ENGINE_REGISTRATION(HamburgerMenu, registry) {
    registry.Register<HamburgerMenu>("HamburgerMenu")
        .Field("menuPanel", &HamburgerMenu::menuPanel)
        .Field("menus", &HamburgerMenu::menus)
        .Field("backButton", &HamburgerMenu::backButton)
        .Handler("ToggleMenu", &HamburgerMenu::ToggleMenu)
        .Handler("OnClickMenu", &HamburgerMenu::OnClickMenu)
        .Handler("OnBackButton", &HamburgerMenu::OnBackButton)
        .Handler("onClickButton03", &HamburgerMenu::onClickButton03)
        .Handler("OnClickComfirmWatch", &HamburgerMenu::OnClickComfirmWatch)
        .Handler("OnUserEarnedReward", &HamburgerMenu::OnUserEarnedReward)
        .Handler("OpenWalkThrough", &HamburgerMenu::OpenWalkThrough);
}

}  // namespace game

/*
 * Registers HamburgerMenu with the registry passed in, binding its object references as fields and
 * its tap and ad entry points as handlers. The open and closed positions are not bound, so the
 * header's defaults hold unless other code assigns them.
 */
#include "Scripts/HamburgerMenu/HamburgerMenu.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterHamburgerMenuComponents(engine::Registry& registry) {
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

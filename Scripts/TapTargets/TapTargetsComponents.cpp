/*
 * Registers TapTargets with its three scene fields and its one handler; HamburgerMenu.h is
 * included because TapTargets.h only forward-declares the type hamburgerMenu refers to.
 */
#include "Scripts/HamburgerMenu/HamburgerMenu.h"
#include "Scripts/TapTargets/TapTargets.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterTapTargetsComponents(engine::Registry& registry) {
    registry.Register<TapTargets>("TapTargets")
        .Field("outlineParent", &TapTargets::outlineParent)
        .Field("outline", &TapTargets::outline)
        .Field("hamburgerMenu", &TapTargets::hamburgerMenu)
        .Handler("OnClickTargets", &TapTargets::OnClickTargets);
}

}  // namespace game

#pragma once
// "Show what can be tapped": for two seconds, an outline around every tap target of the view
// the player is in, the room's furniture and parts as well as the buttons. Only what a tap at
// its centre would really reach is outlined, so nothing hidden behind a panel lights up.

#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"

namespace game {

class HamburgerMenu;

class TapTargets : public engine::Component {
public:
    engine::ObjectRef outlineParent;           // scene data: a full-screen rect on a canvas above the game
    engine::ObjectTemplate outline;            // scene data: a frame that takes no taps
    engine::Ref<HamburgerMenu> hamburgerMenu;  // scene data: closed first, so the view itself is shown
    static constexpr double kShownSeconds = 2.0;

    // The handler of TargetsButton.
    void OnClickTargets();

    std::size_t outlinesShown() const { return outlines_.size(); }

private:
    void ClearOutlines();
    std::vector<engine::ObjectRef> outlines_;
    engine::DelayedCallHandle hide_;
};

}  // namespace game

/*
 * Stores a tap permission and logs it, even when the value is unchanged.
 */
#include "Scripts/Cameras/ClickableSwitch.h"

#include "engine/core/Log.h"

namespace game {

void SetClickable(engine::Logger& log, bool& flag, std::string_view part, bool value) {
    flag = value;
    log.InfoF("{} Clickable? {}", part, TrueFalse(value));
}

}  // namespace game

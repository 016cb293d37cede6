#include "Scripts/Cameras/ClickableSwitch.h"

#include "engine/core/Log.h"

namespace game {

void SetClickable(bool& flag, std::string_view part, bool value) {
    flag = value;
    engine::Log::InfoF("{} Clickable? {}", part, TrueFalse(value));
}

}  // namespace game

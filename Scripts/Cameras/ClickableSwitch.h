#pragma once
// Tap permission of a room object's part: the EnableClick.../DisableClick... switches that the
// neighbours' signals call set a flag and say so in the log.

#include <string_view>

namespace engine {
class Logger;
}  // namespace engine

namespace game {

// Booleans as the game's log lines write them.
inline const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// flag = value, then the log line "<part> Clickable? True" (or "False").
void SetClickable(engine::Logger& log, bool& flag, std::string_view part, bool value);

}  // namespace game

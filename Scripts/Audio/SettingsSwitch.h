#pragma once
// On/off switches kept in the settings file (music, effects, vibration): absent means on,
// anything stored other than 1 means off; a change is written at once.

#include <string_view>

#include "engine/core/Settings.h"

namespace game {

inline bool ReadSwitch(std::string_view key) {
    engine::Settings& settings = engine::Settings::Current();
    return !settings.HasKey(key) || settings.GetInt(key) == 1;
}

inline void StoreSwitch(std::string_view key, bool on) {
    engine::Settings& settings = engine::Settings::Current();
    settings.SetInt(key, on ? 1 : 0);
    settings.Flush();
}

}  // namespace game

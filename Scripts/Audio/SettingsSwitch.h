#pragma once
// On/off switches kept in the settings file (music, effects, vibration): absent means on,
// anything stored other than 1 means off; a change is written at once.

#include <string_view>

#include "engine/core/Settings.h"
#include "engine/scene/Services.h"

namespace game {

inline bool ReadSwitch(const engine::Services& services, std::string_view key) {
    const engine::Settings& settings = services.GetSettings();
    return !settings.HasKey(key) || settings.GetInt(key) == 1;
}

inline void StoreSwitch(const engine::Services& services, std::string_view key, bool on) {
    engine::Settings& settings = services.GetSettings();
    settings.SetInt(key, on ? 1 : 0);
    if (settings.Flush()) services.FileWritten(settings.FilePath());
}

}  // namespace game

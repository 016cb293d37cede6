/*
 * Fills one set of hooks with the game's component registration, its window, offscreen and audio
 * hooks, and its item and flag names, then hands them to DriverMain, whose result is the exit
 * code.
 */
#include "Scripts/GameComponents.h"
#include "Scripts/Items/Item.h"
#include "Scripts/SaveManager/SaveManager.h"
#include "app/AppHooks.h"
#include "app/driver/DriverMain.h"

int main(int argc, char** argv) {
    driver::DriverHooks hooks;
    hooks.registerComponents = game::RegisterGameComponents;
    app::InstallOffscreenHooks(hooks);
    hooks.runWindow = app::WindowHook();
    hooks.createAudio = app::CreateAudioOutput;
    for (std::string_view name : game::Item::TypeNames()) hooks.itemNames.emplace_back(name);
    for (std::string_view name : game::SaveManager::GimmickFlagNames()) hooks.flagNames.emplace_back(name);
    return driver::DriverMain(argc, argv, hooks);
}

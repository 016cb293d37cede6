/*
 * Gathers the registration of all the game's component classes behind one call.
 * RegisterGameComponents passes the same registry to one function per folder, in a fixed order,
 * and each adds its own classes to it.
 */
#include "Scripts/GameComponents.h"

namespace game {

// Each folder registers its own classes in its <Folder>Components.cpp.
void RegisterSaveManagerComponents(engine::Registry& registry);
// Declared here by hand instead of through headers, so a name or parameter that differs from the
// definition only shows up when linking.
void RegisterItemsComponents(engine::Registry& registry);
void RegisterSlotComponents(engine::Registry& registry);
void RegisterZoomPanelComponents(engine::Registry& registry);
void RegisterCamerasComponents(engine::Registry& registry);
void RegisterGimmicksComponents(engine::Registry& registry);
void RegisterZoomObjectsComponents(engine::Registry& registry);
void RegisterTitleAndClearComponents(engine::Registry& registry);
void RegisterGameManagerComponents(engine::Registry& registry);
void RegisterComfirmationComponents(engine::Registry& registry);
void RegisterHamburgerMenuComponents(engine::Registry& registry);
void RegisterLoadingAnimPlayerComponents(engine::Registry& registry);
void RegisterAudioComponents(engine::Registry& registry);
void RegisterAdsComponents(engine::Registry& registry);
void RegisterFeedbackComponents(engine::Registry& registry);

// A new folder needs both a declaration above and a call here; with the declaration alone the
// program still builds, but this function skips its classes. The direct calls also make the linker
// keep each folder's file, even from a static library.
void RegisterGameComponents(engine::Registry& registry) {
    RegisterSaveManagerComponents(registry);
    RegisterItemsComponents(registry);
    RegisterSlotComponents(registry);
    RegisterZoomPanelComponents(registry);
    RegisterCamerasComponents(registry);
    RegisterGimmicksComponents(registry);
    RegisterZoomObjectsComponents(registry);
    RegisterTitleAndClearComponents(registry);
    RegisterGameManagerComponents(registry);
    RegisterComfirmationComponents(registry);
    RegisterHamburgerMenuComponents(registry);
    RegisterLoadingAnimPlayerComponents(registry);
    RegisterAudioComponents(registry);
    RegisterAdsComponents(registry);
    RegisterFeedbackComponents(registry);
}

}  // namespace game

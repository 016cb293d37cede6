/*
 * Gives the registry the confirmation dialog's class, with the fields and click handlers it can
 * reach by name; RegisterGameComponents calls this along with the other folders' functions.
 */
#include "Scripts/Comfirmation/Comfirmation.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterComfirmationComponents(engine::Registry& registry) {
    registry.Register<Comfirmation>("Comfirmation")
        .Field("comfirmationPanel", &Comfirmation::comfirmationPanel)
        .Field("textEn", &Comfirmation::textEn)
        .Field("textJa", &Comfirmation::textJa)
        .Field("buttonYesParent", &Comfirmation::buttonYesParent)
        .Field("buttonYes", &Comfirmation::buttonYes)
        .Handler("OnNoButton", &Comfirmation::OnNoButton)
        .Handler("CloseMenu", &Comfirmation::CloseMenu);
}

}  // namespace game

/*
 * Connects scene data to the components of the garden side by registering, under each type's name,
 * the members it may fill and the methods it may bind. Because this is a free function, a member
 * has to be accessible from outside its class to be listed at all. Garden is the hub: it has
 * fields that refer to the Jubako and SakuraTree taps, and it registers the handlers that other
 * types can be wired to for switching the garden and its hints.
 */
#include "Scripts/ZoomObjects/Endai.h"
#include "Scripts/ZoomObjects/Fusuma_Exit.h"
#include "Scripts/ZoomObjects/Garden.h"
#include "Scripts/ZoomObjects/SakuraTree.h"
#include "Scripts/ZoomObjects/ShojiFacingGarden.h"
#include "engine/scene/Registry.h"

namespace game {

// The room objects of the garden, cherry tree, bench, garden shoji and exit fusuma. Fields
// the code computes (clickable and solved flags, created back buttons, the shoji's copy of
// its pattern) are not open to scene data; the shoji's pattern is level data and is.
void RegisterGardenAndDoorsObjects(engine::Registry& registry) {
    // Two separate pairs of handlers let others switch the hint objects and the garden itself
    // independently. Each of the two back buttons, Garden and Hints, likewise has its own back
    // handler, so leaving a hint need not run the same step as leaving the garden.
    registry.Register<Garden>("Garden")
        .Field("gardenCollider", &Garden::gardenCollider)
        .Field("hideJubakoCube", &Garden::hideJubakoCube)
        .Field("buttonParent", &Garden::buttonParent)
        .Field("subCameraBackButton_Garden", &Garden::subCameraBackButton_Garden)
        .Field("subCameraBackButton_Hints", &Garden::subCameraBackButton_Hints)
        .Field("EnableClickJubako", &Garden::EnableClickJubako)
        .Field("DisableClickJubako", &Garden::DisableClickJubako)
        .Field("EnableClickSakuraTree", &Garden::EnableClickSakuraTree)
        .Field("DisableClickSakuraTree", &Garden::DisableClickSakuraTree)
        .Handler("OnClick", &Garden::OnClick)
        .Handler("OnDrinkClick", &Garden::OnDrinkClick)
        .Handler("OnFanClick", &Garden::OnFanClick)
        .Handler("OnStrawberryClick", &Garden::OnStrawberryClick)
        .Handler("ZoomGardenBackButtonClick", &Garden::ZoomGardenBackButtonClick)
        .Handler("ZoomHintsBackButtonClick", &Garden::ZoomHintsBackButtonClick)
        .Handler("EnableClickHints", &Garden::EnableClickHints)
        .Handler("DisableClickHints", &Garden::DisableClickHints)
        .Handler("EnableClickGarden", &Garden::EnableClickGarden)
        .Handler("DisableClickGarden", &Garden::DisableClickGarden);

    // The fields say EnableClickHintObjects and DisableClickHintObjects, but Garden registers its
    // handlers as EnableClickHints and DisableClickHints. Wiring goes by the handler's name, not
    // the field's.
    registry.Register<SakuraTree>("SakuraTree")
        .Field("buttonParent", &SakuraTree::buttonParent)
        .Field("subCameraBackButton_Tree", &SakuraTree::subCameraBackButton_Tree)
        .Field("EnableClickHintObjects", &SakuraTree::EnableClickHintObjects)
        .Field("DisableClickHintObjects", &SakuraTree::DisableClickHintObjects)
        .Handler("OnCherryTreeClick", &SakuraTree::OnCherryTreeClick)
        .Handler("ZoomBackButtonClick", &SakuraTree::ZoomBackButtonClick)
        .Handler("EnableClickSakuraTree", &SakuraTree::EnableClickSakuraTree)
        .Handler("DisableClickSakuraTree", &SakuraTree::DisableClickSakuraTree);

    // EnableGardenClick and DisableGardenClick are fields; the similar handlers in Garden are
    // EnableClickGarden and DisableClickGarden, with the words in another order.
    registry.Register<Endai>("Endai")
        .Field("endaiCollider", &Endai::endaiCollider)
        .Field("hakimonoParents", &Endai::hakimonoParents)
        .Field("buttonParent", &Endai::buttonParent)
        .Field("subCameraBackButton_Endai", &Endai::subCameraBackButton_Endai)
        .Field("EnableGardenClick", &Endai::EnableGardenClick)
        .Field("DisableGardenClick", &Endai::DisableGardenClick)
        .Handler("OnClick", &Endai::OnClick)
        .Handler("OnHakimonoClick", &Endai::OnHakimonoClick)
        .Handler("ZoomBackButtonClick", &Endai::ZoomBackButtonClick);

    // The back handler is private: only the listener the shoji adds to the shared button.
    registry.Register<ShojiFacingGarden>("ShojiFacingGarden")
        .Field("hanabiraFilled", &ShojiFacingGarden::hanabiraFilled)
        .Field("shojiInner", &ShojiFacingGarden::shojiInner)
        .Field("subCamera", &ShojiFacingGarden::subCamera)
        .Field("sakuraKey", &ShojiFacingGarden::sakuraKey)
        .Field("sakuraKey_sub", &ShojiFacingGarden::sakuraKey_sub)
        .Field("ShojiFacingGardenCamPos", &ShojiFacingGarden::ShojiFacingGardenCamPos)
        .Field("garden", &ShojiFacingGarden::garden)
        .Field("answer", &ShojiFacingGarden::answer)
        .Handler("OnShojiKeyClick", &ShojiFacingGarden::OnShojiKeyClick)
        .Handler("OnKeyClick", &ShojiFacingGarden::OnKeyClick);

    // Only the left panel is a field. The back handler is registered along with the two taps, so
    // all three can be bound by name.
    registry.Register<Fusuma_Exit>("Fusuma_Exit")
        .Field("fusumaLeft", &Fusuma_Exit::fusumaLeft)
        .Handler("FusumaLeftClick", &Fusuma_Exit::FusumaLeftClick)
        .Handler("ExitKeyClick", &Fusuma_Exit::ExitKeyClick)
        .Handler("ZoomBackButtonClick", &Fusuma_Exit::ZoomBackButtonClick);
}

}  // namespace game

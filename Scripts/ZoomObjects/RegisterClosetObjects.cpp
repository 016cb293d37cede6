/*
 * Publishes the closet group to the scene registry: for each type, the members that data may fill
 * and the methods it may bind by name. The types are registered one after another and share
 * nothing here except the registry, so a chain can be edited without touching its neighbours.
 * Several of them carry paired Enable and Disable fields whose names point at another type of the
 * group, and that other type registers the handlers that switch its own taps. The strings on the
 * two sides are often not identical, so look up the handler's name in its own chain before binding
 * it.
 */
#include "Scripts/ZoomObjects/BoxInMonoireLeft.h"
#include "Scripts/ZoomObjects/BoxInMonoireRight.h"
#include "Scripts/ZoomObjects/Monoire.h"
#include "Scripts/ZoomObjects/Oshiire.h"
#include "Scripts/ZoomObjects/WashitsuSecond.h"
#include "Scripts/ZoomObjects/ZabutonsInMonoire.h"
#include "engine/scene/Registry.h"

namespace game {

// The room objects of the closet, its boxes and cushions, the second room and its closet.
// Fields the code computes (solved and clickable flags, created back buttons, recorded door
// positions) are not open to scene data; answers are level data and are.
void RegisterClosetObjects(engine::Registry& registry) {

    // The pairs for the two boxes and the cushions are fields, so which calls stand behind them is
    // decided in scene data and not in this chain. The field EnableClickBoxInMonoireLeft has no
    // handler of the same name: BoxInMonoireLeft registers EnableClickBoxLeft. For the cushions
    // the names do agree, EnableClickZabuton being a field here and a handler in
    // ZabutonsInMonoire. Two close-ups have their own back button field and back handler, one
    // named for the key and one for the Monoire or fusuma.
    registry.Register<Monoire>("Monoire")
        .Field("keyCollider", &Monoire::keyCollider)
        .Field("fusumaSurfaceCollider", &Monoire::fusumaSurfaceCollider)
        .Field("passNumberPanel", &Monoire::passNumberPanel)
        .Field("boxInMonoireLeft", &Monoire::boxInMonoireLeft)
        .Field("boxInMonoireRight", &Monoire::boxInMonoireRight)
        .Field("EnableClickBoxInMonoireLeft", &Monoire::EnableClickBoxInMonoireLeft)
        .Field("DisableClickBoxInMonoireLeft", &Monoire::DisableClickBoxInMonoireLeft)
        .Field("EnableClickBoxInMonoireRight", &Monoire::EnableClickBoxInMonoireRight)
        .Field("DisableClickBoxInMonoireRight", &Monoire::DisableClickBoxInMonoireRight)
        .Field("EnableClickZabuton", &Monoire::EnableClickZabuton)
        .Field("DisableClickZabuton", &Monoire::DisableClickZabuton)
        .Field("monoireDoor", &Monoire::monoireDoor)
        .Field("buttonParent", &Monoire::buttonParent)
        .Field("subCameraBackButton_Monoire", &Monoire::subCameraBackButton_Monoire)
        .Field("subCameraBackButton_key", &Monoire::subCameraBackButton_key)
        .Field("answer", &Monoire::answer)
        .Handler("OnClick", &Monoire::OnClick)
        .Handler("OnKeyClick", &Monoire::OnKeyClick)
        .Handler("OnClickButton", &Monoire::OnClickButton)
        .Handler("OnFusumaClick", &Monoire::OnFusumaClick)
        .Handler("ZoomBackButtonKeyClick", &Monoire::ZoomBackButtonKeyClick)
        .Handler("ZoomBackButtonFusumaClick", &Monoire::ZoomBackButtonFusumaClick)
        .Handler("EnableClickMonoire", &Monoire::EnableClickMonoire)
        .Handler("DisableClickMonoire", &Monoire::DisableClickMonoire);

    // Mirrors BoxInMonoireRight in most names, but the two chains can't be copied onto each other.
    // This box takes a passWordPanel where the right one takes sequencePuzzle and marks, and the
    // neighbour's collider is BoxRightCollider with a capital here but boxLeftCollider there. Both
    // back handlers are registered by name, one for the box view and one for the key view. The
    // Enable and Disable fields address the right box and the cushions, while the handlers at the
    // end of the chain are the ones for this box itself.
    registry.Register<BoxInMonoireLeft>("BoxInMonoireLeft")
        .Field("boxLeftKeyCollider", &BoxInMonoireLeft::boxLeftKeyCollider)
        .Field("boxCollider", &BoxInMonoireLeft::boxCollider)
        .Field("boxCover", &BoxInMonoireLeft::boxCover)
        .Field("keyTebunko", &BoxInMonoireLeft::keyTebunko)
        .Field("passWordPanel", &BoxInMonoireLeft::passWordPanel)
        .Field("BoxRightCollider", &BoxInMonoireLeft::BoxRightCollider)
        .Field("EnableClickBoxInMonoireRight", &BoxInMonoireLeft::EnableClickBoxInMonoireRight)
        .Field("DisableClickBoxInMonoireRight", &BoxInMonoireLeft::DisableClickBoxInMonoireRight)
        .Field("EnableClickZabuton", &BoxInMonoireLeft::EnableClickZabuton)
        .Field("DisableClickZabuton", &BoxInMonoireLeft::DisableClickZabuton)
        .Field("buttonParent", &BoxInMonoireLeft::buttonParent)
        .Field("subCameraBackButton_Box", &BoxInMonoireLeft::subCameraBackButton_Box)
        .Field("subCameraBackButton_Key", &BoxInMonoireLeft::subCameraBackButton_Key)
        .Field("answer", &BoxInMonoireLeft::answer)
        .Handler("OnBoxClick", &BoxInMonoireLeft::OnBoxClick)
        .Handler("OnBoxKeyClick", &BoxInMonoireLeft::OnBoxKeyClick)
        .Handler("OnKeyButton", &BoxInMonoireLeft::OnKeyButton)
        .Handler("ZoomBoxBackButtonClick", &BoxInMonoireLeft::ZoomBoxBackButtonClick)
        .Handler("ZoomBoxKeyBackButtonClick", &BoxInMonoireLeft::ZoomBoxKeyBackButtonClick)
        .Handler("EnableClickBoxLeft", &BoxInMonoireLeft::EnableClickBoxLeft)
        .Handler("DisableClickBoxLeft", &BoxInMonoireLeft::DisableClickBoxLeft);

    // ZoomBackButtonClick takes the viewpoint and the button: it is only a listener the box
    // adds to its own buttons, never a binding of the scene data.
    registry.Register<BoxInMonoireRight>("BoxInMonoireRight")
        .Field("boxRightKeyCollider", &BoxInMonoireRight::boxRightKeyCollider)
        .Field("boxCollider", &BoxInMonoireRight::boxCollider)
        .Field("boxCover", &BoxInMonoireRight::boxCover)
        .Field("Pencil", &BoxInMonoireRight::Pencil)
        .Field("marks", &BoxInMonoireRight::marks)
        .Field("sequencePuzzle", &BoxInMonoireRight::sequencePuzzle)
        .Field("boxLeftCollider", &BoxInMonoireRight::boxLeftCollider)
        .Field("EnableClickBoxInMonoireLeft", &BoxInMonoireRight::EnableClickBoxInMonoireLeft)
        .Field("DisableClickBoxInMonoireLeft", &BoxInMonoireRight::DisableClickBoxInMonoireLeft)
        .Field("EnableClickZabuton", &BoxInMonoireRight::EnableClickZabuton)
        .Field("DisableClickZabuton", &BoxInMonoireRight::DisableClickZabuton)
        .Field("buttonParent", &BoxInMonoireRight::buttonParent)
        .Field("subCameraBackButton_Box", &BoxInMonoireRight::subCameraBackButton_Box)
        .Field("subCameraBackButton_Key", &BoxInMonoireRight::subCameraBackButton_Key)
        .Field("answer", &BoxInMonoireRight::answer)
        .Handler("OnBoxClick", &BoxInMonoireRight::OnBoxClick)
        .Handler("OnBoxKeyClick", &BoxInMonoireRight::OnBoxKeyClick)
        .Handler("OnKeyButton", &BoxInMonoireRight::OnKeyButton)
        .Handler("EnableClickBoxRight", &BoxInMonoireRight::EnableClickBoxRight)
        .Handler("DisableClickBoxRight", &BoxInMonoireRight::DisableClickBoxRight);

    // Completes the ring of three tap targets: each box has fields for the other box and the
    // cushions, and the cushions have fields for both boxes. A new target in the closet would need
    // a pair of fields in each of these chains and a pair of handlers in its own. The fields here
    // use the short form EnableClickBoxLeft, which is also the handler name in BoxInMonoireLeft.
    registry.Register<ZabutonsInMonoire>("ZabutonsInMonoire")
        .Field("zabutonCollider", &ZabutonsInMonoire::zabutonCollider)
        .Field("EnableClickBoxLeft", &ZabutonsInMonoire::EnableClickBoxLeft)
        .Field("DisableClickBoxLeft", &ZabutonsInMonoire::DisableClickBoxLeft)
        .Field("EnableClickBoxRight", &ZabutonsInMonoire::EnableClickBoxRight)
        .Field("DisableClickBoxRight", &ZabutonsInMonoire::DisableClickBoxRight)
        .Handler("OnClick", &ZabutonsInMonoire::OnClick)
        .Handler("ZoomBackButtonClick", &ZabutonsInMonoire::ZoomBackButtonClick)
        .Handler("EnableClickZabuton", &ZabutonsInMonoire::EnableClickZabuton)
        .Handler("DisableClickZabuton", &ZabutonsInMonoire::DisableClickZabuton);

    // Has handlers but no fields, so scene data can bind its two taps but has no member to fill
    // in.
    registry.Register<WashitsuSecond>("WashitsuSecond")
        .Handler("OnZabutonClick", &WashitsuSecond::OnZabutonClick)
        .Handler("OnGobanClick", &WashitsuSecond::OnGobanClick);

    // Uses the same trio as BoxInMonoireRight: sequencePuzzle, marks and answer. The answer can
    // therefore differ between the two, since each type has its own field. Here the back handler
    // is registered by name as well, so data can bind it directly.
    registry.Register<Oshiire>("Oshiire")
        .Field("sequencePuzzle", &Oshiire::sequencePuzzle)
        .Field("marks", &Oshiire::marks)
        .Field("keyCollider", &Oshiire::keyCollider)
        .Field("futonCollider", &Oshiire::futonCollider)
        .Field("fusuma", &Oshiire::fusuma)
        .Field("answer", &Oshiire::answer)
        .Handler("OnOshiireClick", &Oshiire::OnOshiireClick)
        .Handler("OnOshiireKeyZoomClick", &Oshiire::OnOshiireKeyZoomClick)
        .Handler("OnKeyButton", &Oshiire::OnKeyButton)
        .Handler("OnFutonClick", &Oshiire::OnFutonClick)
        .Handler("ZoomBackButtonClick", &Oshiire::ZoomBackButtonClick);
}

}  // namespace game

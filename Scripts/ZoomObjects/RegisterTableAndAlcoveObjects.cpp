/*
 * Registers four component types so that scene data can set their parts and bind their handlers by
 * name. Each chain is complete in itself, and a name is looked up under its type, so the same
 * string may appear for several types without a clash. Adding a part takes a member in the class
 * and a line here; without the line, data has no name for it.
 */
#include "Scripts/ZoomObjects/EnkaiTable.h"
#include "Scripts/ZoomObjects/Jubako.h"
#include "Scripts/ZoomObjects/Tokonoma.h"
#include "Scripts/ZoomObjects/ZabutonAroundEnkaiTable.h"
#include "engine/scene/Registry.h"

namespace game {

// The room objects of the banquet table, its cushions, the tiered food box and the alcove.
// Back handlers that the objects add to their back buttons themselves are registered too, so
// that scene data may bind them as well; the private ones stay unreachable from data.
void RegisterTableAndAlcoveObjects(engine::Registry& registry) {

    // No back handler is listed, so the three taps are the whole set that data can bind for this
    // type.
    registry.Register<EnkaiTable>("EnkaiTable")
        .Field("plateColliders", &EnkaiTable::plateColliders)
        .Field("dangoCover", &EnkaiTable::dangoCover)
        .Field("cube", &EnkaiTable::cube)
        .Handler("OnClick", &EnkaiTable::OnClick)
        .Handler("OnPlateClick", &EnkaiTable::OnPlateClick)
        .Handler("OnDangoClick", &EnkaiTable::OnDangoClick);

    // The views are kept apart by number: 01 and 02 each have a collider, a tap handler, a back
    // button field and a back handler. The object field zabuton is single and not numbered. When
    // editing, keep the number in the string equal to the number in the member pointer, since a
    // mix of 01 and 02 would still compile and send one view's tap or back step to the other.
    registry.Register<ZabutonAroundEnkaiTable>("ZabutonAroundEnkaiTable")
        .Field("zabutonCollider_01", &ZabutonAroundEnkaiTable::zabutonCollider_01)
        .Field("zabutonCollider_02", &ZabutonAroundEnkaiTable::zabutonCollider_02)
        .Field("zabuton", &ZabutonAroundEnkaiTable::zabuton)
        .Field("buttonParent", &ZabutonAroundEnkaiTable::buttonParent)
        .Field("subCameraBackButton_Zabuton_01", &ZabutonAroundEnkaiTable::subCameraBackButton_Zabuton_01)
        .Field("subCameraBackButton_Zabuton_02", &ZabutonAroundEnkaiTable::subCameraBackButton_Zabuton_02)
        .Handler("OnZabuton01Click", &ZabutonAroundEnkaiTable::OnZabuton01Click)
        .Handler("OnZabuton02Click", &ZabutonAroundEnkaiTable::OnZabuton02Click)
        .Handler("Zabuton01ZoomBackButton", &ZabutonAroundEnkaiTable::Zabuton01ZoomBackButton)
        .Handler("Zabuton02ZoomBackButton", &ZabutonAroundEnkaiTable::Zabuton02ZoomBackButton);

    // DisableClickFudzukueDrawar is also a handler name in Fudzukue, but here it is tied to the
    // method of Jubako, so the type of the bound object decides which one runs. A binding to this
    // type has to use that name, as no handler called DisableClickJubako is registered.
    registry.Register<Jubako>("Jubako")
        .Field("passNumberPanel", &Jubako::passNumberPanel)
        .Field("jubakoCover", &Jubako::jubakoCover)
        .Field("jubakoFirstLayer", &Jubako::jubakoFirstLayer)
        .Field("jubakoSecondLayerCover", &Jubako::jubakoSecondLayerCover)
        .Field("jubakoCollider", &Jubako::jubakoCollider)
        .Field("EnableClickHintObjects", &Jubako::EnableClickHintObjects)
        .Field("DisableClickHintObjects", &Jubako::DisableClickHintObjects)
        .Field("hanamiParts", &Jubako::hanamiParts)
        .Field("jubakoSecondLayerCoverKey", &Jubako::jubakoSecondLayerCoverKey)
        .Field("hideFanCube", &Jubako::hideFanCube)
        .Field("hideStrawberryCube", &Jubako::hideStrawberryCube)
        .Field("buttonParent", &Jubako::buttonParent)
        .Field("subCameraBackButton_Jubako", &Jubako::subCameraBackButton_Jubako)
        .Field("answer", &Jubako::answer)
        .Handler("OnClick", &Jubako::OnClick)
        .Handler("OnKeyJubakoSecondLayerCover", &Jubako::OnKeyJubakoSecondLayerCover)
        .Handler("UndoAction", &Jubako::UndoAction)
        .Handler("EnableClickJubako", &Jubako::EnableClickJubako)
        .Handler("DisableClickFudzukueDrawar", &Jubako::DisableClickFudzukueDrawar);

    // The open and closed scroll are two separate fields, so data supplies an object for each
    // state. Back handlers are registered for the hishimochi and the kakejiku views, each under
    // its own name, and none is listed for the bonsai taps. hishimochiColliders is plural, while
    // the bonsai and its soil have one collider field each.
    registry.Register<Tokonoma>("Tokonoma")
        .Field("kakejikuOpen", &Tokonoma::kakejikuOpen)
        .Field("kakejikuClose", &Tokonoma::kakejikuClose)
        .Field("bonsaiCollider", &Tokonoma::bonsaiCollider)
        .Field("hishimochiColliders", &Tokonoma::hishimochiColliders)
        .Field("kakejikuCollider", &Tokonoma::kakejikuCollider)
        .Field("bonsaiSoilCollider", &Tokonoma::bonsaiSoilCollider)
        .Field("hanamiParts_01", &Tokonoma::hanamiParts_01)
        .Field("panel", &Tokonoma::panel)
        .Handler("OnTokonomaClick", &Tokonoma::OnTokonomaClick)
        .Handler("OnBonsaiClick", &Tokonoma::OnBonsaiClick)
        .Handler("OnBonsaiSoilClick", &Tokonoma::OnBonsaiSoilClick)
        .Handler("OnHishimochiClick", &Tokonoma::OnHishimochiClick)
        .Handler("OnKakejikuClick", &Tokonoma::OnKakejikuClick)
        .Handler("HishimochiZoomBackButton", &Tokonoma::HishimochiZoomBackButton)
        .Handler("KakejikuZoomBackButton", &Tokonoma::KakejikuZoomBackButton);
}

}  // namespace game

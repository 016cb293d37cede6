/*
 * Ties the names used in scene data to the C++ members of four component types, so that data can
 * fill a field and bind an event to a handler. Each chain starts with the type's name and then
 * pairs strings with member pointers. The compiler checks the pointers but not the strings: after
 * a member is renamed, its old string still builds and remains the name that data has to use. The
 * function keeps no state of its own, and its results go into the registry passed in.
 */
#include "Scripts/ZoomObjects/MagagineInSideChest.h"
#include "Scripts/ZoomObjects/Piano.h"
#include "Scripts/ZoomObjects/Picture.h"
#include "Scripts/ZoomObjects/SideChest.h"
#include "engine/scene/Registry.h"

namespace game {

// The room objects of the side chest, magazine, picture frame and piano. The back handlers
// that take the button to destroy are added as listeners by the objects themselves.
void RegisterChestPictureAndPianoObjects(engine::Registry& registry) {
    // EnableClickMagagine is a field here and a handler in MagagineInSideChest. The same string
    // can serve both because each name belongs to the type whose chain it stands in.
    registry.Register<SideChest>("SideChest")
        .Field("drawerCollider", &SideChest::drawerCollider)
        .Field("magagineCollider", &SideChest::magagineCollider)
        .Field("drawer", &SideChest::drawer)
        .Field("passNumberPanel", &SideChest::passNumberPanel)
        .Field("keyJubako", &SideChest::keyJubako)
        .Field("cube_01", &SideChest::cube_01)
        .Field("cube_02", &SideChest::cube_02)
        .Field("EnableClickMagagine", &SideChest::EnableClickMagagine)
        .Field("DisableClickMagagine", &SideChest::DisableClickMagagine)
        .Field("EnableClickPuzzleBox", &SideChest::EnableClickPuzzleBox)
        .Field("DisableClickPuzzleBox", &SideChest::DisableClickPuzzleBox)
        .Field("buttonParent", &SideChest::buttonParent)
        .Field("subCameraBackButton_drawer", &SideChest::subCameraBackButton_drawer)
        .Field("subCameraBackButton_Key", &SideChest::subCameraBackButton_Key)
        .Field("answer", &SideChest::answer)
        .Handler("OnClick", &SideChest::OnClick)
        .Handler("OnDrawerClick", &SideChest::OnDrawerClick)
        .Handler("OnKeyButton", &SideChest::OnKeyButton)
        .Handler("EnableClickSideChest", &SideChest::EnableClickSideChest)
        .Handler("DisableClickSideChest", &SideChest::DisableClickSideChest);

    // Bindings have to use the exact handler strings, which differ from the field names in
    // SideChest: the handler here is DisableClickManagine, the field there DisableClickMagagine.
    // Word order differs too, with the field EnableSideChestClick here and the handler
    // EnableClickSideChest there.
    registry.Register<MagagineInSideChest>("MagagineInSideChest")
        .Field("magagineOpen", &MagagineInSideChest::magagineOpen)
        .Field("magagineClose", &MagagineInSideChest::magagineClose)
        .Field("EnableSideChestClick", &MagagineInSideChest::EnableSideChestClick)
        .Field("DisableSideChestClick", &MagagineInSideChest::DisableSideChestClick)
        .Field("EnablePuzzleBoxClick", &MagagineInSideChest::EnablePuzzleBoxClick)
        .Field("DisablePuzzleBoxClick", &MagagineInSideChest::DisablePuzzleBoxClick)
        .Handler("OnMagagineClick", &MagagineInSideChest::OnMagagineClick)
        .Handler("OnZoomBackButton", &MagagineInSideChest::OnZoomBackButton)
        .Handler("EnableClickMagagine", &MagagineInSideChest::EnableClickMagagine)
        .Handler("DisableClickManagine", &MagagineInSideChest::DisableClickManagine);

    // isUnscrewed is left out because it only mirrors UnscrewedFromPicture; a value set from data
    // would compete with that flag. Open and Close are public but not registered either, so this
    // chain offers data the taps and the back step, not the bare placements.
    registry.Register<Picture>("Picture")
        .Field("flameCollider", &Picture::flameCollider)
        .Field("picture", &Picture::picture)
        .Field("screws", &Picture::screws)
        .Handler("PictureClick", &Picture::PictureClick)
        .Handler("flameClick", &Picture::flameClick)
        .Handler("ScrewClick", &Picture::ScrewClick)
        .Handler("FlameZoomBackButtonClick", &Picture::FlameZoomBackButtonClick);

    // The answer is a field beside sequencePuzzle, so the expected solution can be changed in
    // scene data without a rebuild.
    registry.Register<Piano>("Piano")
        .Field("kenbanCollider", &Piano::kenbanCollider)
        .Field("keys", &Piano::keys)
        .Field("piano", &Piano::piano)
        .Field("pianoBottomCover", &Piano::pianoBottomCover)
        .Field("hanamiParts00", &Piano::hanamiParts00)
        .Field("sequencePuzzle", &Piano::sequencePuzzle)
        .Field("answer", &Piano::answer)
        .Handler("OnClick", &Piano::OnClick)
        .Handler("OnKenbanClick", &Piano::OnKenbanClick)
        .Handler("OnKeyClick", &Piano::OnKeyClick)
        .Handler("ZoomBackButtonClick", &Piano::ZoomBackButtonClick);
}

}  // namespace game

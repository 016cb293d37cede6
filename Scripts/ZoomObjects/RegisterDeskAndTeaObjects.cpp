/*
 * Gives scene data named access to five component types, through fields it can fill and handlers
 * it can bind. Three of them, Fudzukue, Tebunko and SketchBook, each carry Enable and Disable
 * fields for the other two and register handlers for their own side, so a change to one usually
 * has to be followed through the other two chains. KettleAndChabitsu and Jibukuro have no such
 * pairs. A string is matched to its member only by the line it stands on, and the compiler can't
 * tell when the two no longer agree.
 */
#include "Scripts/ZoomObjects/Fudzukue.h"
#include "Scripts/ZoomObjects/Jibukuro.h"
#include "Scripts/ZoomObjects/KettleAndChabitsu.h"
#include "Scripts/ZoomObjects/SketchBook.h"
#include "Scripts/ZoomObjects/Tebunko.h"
#include "engine/scene/Registry.h"

namespace game {

// The room objects of the writing desk, letter box, sketch book, kettle, tea chest and wall cupboards.
void RegisterDeskAndTeaObjects(engine::Registry& registry) {
    // The handlers for this type's own taps are EnableClickFudzukueDrawar and
    // DisableClickFudzukueDrawar, whereas the fields in Tebunko and SketchBook that refer to it
    // are EnableClickFudzukue and DisableClickFudzukue. A binding needs the longer handler name,
    // including its spelling.
    registry.Register<Fudzukue>("Fudzukue")
        .Field("drawerCollider", &Fudzukue::drawerCollider)
        .Field("spriteMatchPanel", &Fudzukue::spriteMatchPanel)
        .Field("fudukueDrawer", &Fudzukue::fudukueDrawer)
        .Field("screwDriver", &Fudzukue::screwDriver)
        .Field("EnableClickTebunko", &Fudzukue::EnableClickTebunko)
        .Field("DisableClickTebunko", &Fudzukue::DisableClickTebunko)
        .Field("EnableClickSketch", &Fudzukue::EnableClickSketch)
        .Field("DisableClickSketch", &Fudzukue::DisableClickSketch)
        .Field("answer", &Fudzukue::answer)
        .Handler("OnClick", &Fudzukue::OnClick)
        .Handler("OnDrawerClick", &Fudzukue::OnDrawerClick)
        .Handler("OnDrawerKeyClick", &Fudzukue::OnDrawerKeyClick)
        .Handler("ZoomBackButtonClick", &Fudzukue::ZoomBackButtonClick)
        .Handler("EnableClickFudzukueDrawar", &Fudzukue::EnableClickFudzukueDrawar)
        .Handler("DisableClickFudzukueDrawar", &Fudzukue::DisableClickFudzukueDrawar);

    // Open is a handler here, so data can trigger it by name, unlike the Open of Picture, which is
    // not registered. The field fudukueDrawerCollider gives this type a collider named after the
    // desk's drawer, separate from its own tebunkoHontaiCollider.
    registry.Register<Tebunko>("Tebunko")
        .Field("tebunkocover", &Tebunko::tebunkocover)
        .Field("tebunkoHontaiCollider", &Tebunko::tebunkoHontaiCollider)
        .Field("fudukueDrawerCollider", &Tebunko::fudukueDrawerCollider)
        .Field("EnableClickSketch", &Tebunko::EnableClickSketch)
        .Field("DisableClickSketch", &Tebunko::DisableClickSketch)
        .Field("EnableClickFudzukue", &Tebunko::EnableClickFudzukue)
        .Field("DisableClickFudzukue", &Tebunko::DisableClickFudzukue)
        .Field("buttonParent", &Tebunko::buttonParent)
        .Field("subCameraBackButton_Tebunko", &Tebunko::subCameraBackButton_Tebunko)
        .Handler("OnClick", &Tebunko::OnClick)
        .Handler("Open", &Tebunko::Open)
        .Handler("ZoomBackButtonClick", &Tebunko::ZoomBackButtonClick)
        .Handler("EnableClickTebunko", &Tebunko::EnableClickTebunko)
        .Handler("DisableClickTebunko", &Tebunko::DisableClickTebunko);

    // The two tap handlers start with a small letter, onSketchClick and onSketchPaperClick, unlike
    // the OnClick style of the other types. The strings repeat that spelling, and bindings should
    // copy it exactly.
    registry.Register<SketchBook>("SketchBook")
        .Field("sketch", &SketchBook::sketch)
        .Field("sketchCollider", &SketchBook::sketchCollider)
        .Field("EnableClickFudzukue", &SketchBook::EnableClickFudzukue)
        .Field("DisableClickFudzukue", &SketchBook::DisableClickFudzukue)
        .Field("EnableClickTebunko", &SketchBook::EnableClickTebunko)
        .Field("DisableClickTebunko", &SketchBook::DisableClickTebunko)
        .Field("buttonParent", &SketchBook::buttonParent)
        .Field("subCameraBackButton_sketch", &SketchBook::subCameraBackButton_sketch)
        .Handler("onSketchClick", &SketchBook::onSketchClick)
        .Handler("onSketchPaperClick", &SketchBook::onSketchPaperClick)
        .Handler("ZoomBackButtonClick", &SketchBook::ZoomBackButtonClick)
        .Handler("EnableClickSketch", &SketchBook::EnableClickSketch)
        .Handler("DisableClickSketch", &SketchBook::DisableClickSketch);

    // There is one back handler for the three tap handlers, and no back button field, so data has
    // only ZoomBackButtonClick to bind for leaving a view.
    registry.Register<KettleAndChabitsu>("KettleAndChabitsu")
        .Field("ChabitsuCover", &KettleAndChabitsu::ChabitsuCover)
        .Field("teas", &KettleAndChabitsu::teas)
        .Field("KyusuWithTea", &KettleAndChabitsu::KyusuWithTea)
        .Handler("OnClick", &KettleAndChabitsu::OnClick)
        .Handler("KettleClick", &KettleAndChabitsu::KettleClick)
        .Handler("ChabitsuClick", &KettleAndChabitsu::ChabitsuClick)
        .Handler("ZoomBackButtonClick", &KettleAndChabitsu::ZoomBackButtonClick);

    // Left and right are registered as separate members throughout, so a change to one door
    // usually has a twin. The sides are not fully symmetric: answerRight is the only answer
    // offered to data, with no matching field for the left. No back handler is registered in this
    // chain, so data has no name by which to bind one.
    registry.Register<Jibukuro>("Jibukuro")
        .Field("LeftkeyCollider", &Jibukuro::LeftkeyCollider)
        .Field("RightkeyCollider", &Jibukuro::RightkeyCollider)
        .Field("JibukuroLeftDoor", &Jibukuro::JibukuroLeftDoor)
        .Field("JibukuroRightDoor", &Jibukuro::JibukuroRightDoor)
        .Field("itemLeft", &Jibukuro::itemLeft)
        .Field("itemRight", &Jibukuro::itemRight)
        .Field("pointLightLeft", &Jibukuro::pointLightLeft)
        .Field("pointLightRight", &Jibukuro::pointLightRight)
        .Field("plate", &Jibukuro::plate)
        .Field("spriteMatchPanel", &Jibukuro::spriteMatchPanel)
        .Field("pictureMatchingPanel", &Jibukuro::pictureMatchingPanel)
        .Field("sakuramochi", &Jibukuro::sakuramochi)
        .Field("kakuzara", &Jibukuro::kakuzara)
        .Field("maruzara", &Jibukuro::maruzara)
        .Field("answerRight", &Jibukuro::answerRight)
        .Handler("OnClickLeft", &Jibukuro::OnClickLeft)
        .Handler("OnClickRight", &Jibukuro::OnClickRight)
        .Handler("OnLeftKeyClick", &Jibukuro::OnLeftKeyClick)
        .Handler("OnRightKeyClick", &Jibukuro::OnRightKeyClick)
        .Handler("OnClickLeftKeyButton", &Jibukuro::OnClickLeftKeyButton)
        .Handler("OnClickRightKeyButton", &Jibukuro::OnClickRightKeyButton);
}

}  // namespace game

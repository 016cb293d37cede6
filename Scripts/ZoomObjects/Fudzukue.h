#pragma once
// The low writing desk. Its close-up shows the letter box and the sketch book standing on it
// and one drawer, locked by three picture wheels. Once the wheels match, the drawer slides out
// with the screwdriver inside; from then on a tap on the drawer slides it out at once and the
// shared back button slides it back in.

#include <cstdint>
#include <vector>

#include "Scripts/Gimmicks/SpriteMatchPanel.h"
#include "engine/input/BoxCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Binding.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Fudzukue : public engine::Component {
public:
    engine::Ref<engine::BoxCollider> drawerCollider;  // its tap calls OnDrawerClick
    engine::Ref<SpriteMatchPanel> spriteMatchPanel;   // its wheels call OnDrawerKeyClick(0-2)
    engine::ObjectRef fudukueDrawer;                  // only its local x changes: -0.3 in, -0.6 out
    engine::ObjectRef screwDriver;                    // the ScrewDriver pickup in the drawer
    engine::Signal EnableClickTebunko;
    engine::Signal DisableClickTebunko;
    engine::Signal EnableClickSketch;
    engine::Signal DisableClickSketch;
    bool isDrawerGimmickOpen = false;  // copy of OpenedFudukueDrawer
    bool isDrawerOpen = false;         // the drawer is slid out
    bool isClickable_FudzukueDrawar = true;
    // Level data: the picture index each wheel must show, handed to the panel while unsolved.
    std::vector<std::int32_t> answer;

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClick();
    void OnDrawerClick();
    void OnDrawerKeyClick(int pos);
    // Listener of the shared back button.
    void ZoomBackButtonClick();

    // Targets of the letter box's and the sketch book's signals.
    void EnableClickFudzukueDrawar();
    void DisableClickFudzukueDrawar();

private:
    void Open();
    void Close();
    // The solve: the drawer slides out 0.5 s after the matching tap, the view returns to the
    // desk one frame after that.
    void DrawerOpenAfterClear();
    engine::Routine MoveSubCameraPositionAfterClear();
};

}  // namespace game

#pragma once
// The paper sliding door onto the garden, locked by a cherry blossom with six petal slots.
// The three petal items go into the slots; when the filled slots form the pattern, the lock
// opens for good. From then on a tap on the door in the north view (or again in the door's
// close-up) slides it open; the shared back button slides it shut.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class ShojiFacingGarden : public engine::Component {
public:
    static constexpr std::size_t kSlotCount = 6;

    std::vector<engine::ObjectRef> hanabiraFilled;  // the petal slots in slot order; shown = filled
    std::vector<engine::ObjectRef> shojiInner;      // the door's inner panels; hidden = open
    engine::ObjectRef subCamera;                    // the close-up camera's object
    engine::ObjectRef sakuraKey;                    // the lock while locked
    engine::ObjectRef sakuraKey_sub;                // the lock opened in this run
    bool isOpenedFusuma = false;                    // mirror of OpenedShojiFacingGarden
    // The pattern the slots are checked against, taken from answer while the lock is unsolved.
    std::array<bool, kSlotCount> collectAnswer{};
    // Where the close-up camera stands in the door's close-up (viewpoint ShojiFacingGarden).
    engine::ObjectRef ShojiFacingGardenCamPos;
    // Scene data: the garden, seen through the open door; its taps pass while the door's back
    // button is shown (the neighbours at the edge of the view ignore them).
    engine::ObjectRef garden;
    // Level data: true for each slot that must hold a petal.
    std::array<bool, kSlotCount> answer{};

    void Start() override;

    // Tap handlers (bound in the scene data); pos is the slot index 0-5.
    void OnShojiKeyClick();
    void OnKeyClick(int pos);

    bool CheckClear() const;
    void Close();

private:
    void Open();
    void ZoomBackButtonClick();
};

}  // namespace game

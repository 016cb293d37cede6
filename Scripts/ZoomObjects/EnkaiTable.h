#pragma once
// The low banquet table. Its close-up shows four plates, one per side, and a covered dish
// of dango; each can be looked at more closely and left again through the shared back
// button. The table holds clues only: nothing is taken or saved here.

#include <cstdint>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/input/BoxCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class EnkaiTable : public engine::Component {
public:
    // The side of the table a plate stands on: the argument of OnPlateClick.
#define TATAMI_DIRECTION_VALUES(X) X(Top) X(Bottom) X(Left) X(Right)
    ENGINE_ENUM_MEMBER_WITH_MAX(direction, std::int32_t, TATAMI_DIRECTION_VALUES)
#undef TATAMI_DIRECTION_VALUES

    std::vector<engine::Ref<engine::BoxCollider>> plateColliders;  // indexed by direction
    engine::ObjectRef dangoCover;
    engine::ObjectRef cube;  // shown while a plate or the dango is in close-up

    void Start() override;

    // Tap handlers (bound in the scene data); plateDirection is a direction value.
    void OnClick();
    void OnPlateClick(int plateDirection);
    void OnDangoClick();

    // "Top", "Bottom", ...; "Max" for values out of range.
    static const char* DirectionName(direction dir);

private:
    // Listeners of the shared back button.
    void PlateBackButton(int dir);
    void DangoBackButton();
};

}  // namespace game

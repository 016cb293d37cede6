#pragma once
// One digit dial of a code panel: each tap turns it to the next digit, 9 back to 0.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class DialNumberChanger : public engine::Component {
public:
    engine::Ref<engine::Text> numberText;  // scene data; rewritten only by a tap
    std::int32_t number = 0;               // 0-9; the scene's value at load

    // Tap handler (bound in the scene data).
    void OnClick();
};

}  // namespace game

#pragma once
// The text-size choice, normal or large, kept in the settings store as "TextSize" (1 large,
// 0 normal, absent means normal) beside the sound switches. Every scene holds one: its
// creation step applies the stored choice before anything is laid out or drawn, and the
// switch in the menu applies a change at once to everything on screen.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class TextSizeSwitch : public engine::Component {
public:
    // Every text drawn this much larger; the layouts are made to hold it.
    static constexpr float kLargeScale = 1.3f;

    engine::Ref<engine::Image> buttonTextSize;  // the switch; none: the scene only applies the choice
    std::vector<std::string> resourceSprites;   // [0] normal mark, [1] large mark
    bool largeFlag = false;

    void Awake() override;

    void onButtonTextSize();
    static bool ReadLarge();

private:
    void Apply();
};

}  // namespace game

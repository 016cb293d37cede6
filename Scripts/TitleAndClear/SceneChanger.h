#pragma once
// Loads one of the three scenes at once, without fade or sound: for buttons wired in scene
// data.

#include "engine/scene/Component.h"

namespace game {

class SceneChanger : public engine::Component {
public:
    static constexpr const char* TITLE = "TitleScene";
    static constexpr const char* GAME = "GameScene";
    static constexpr const char* CLEAR = "ClearScene";

    void ToTitleScene();
    void ToGameScene();
    void ToClearScene();
};

}  // namespace game

#pragma once
// The in-game menu: a panel of pages, one shown at a time. Page 0 is the main page, page 3
// the walkthrough, which is unlocked by a rewarded ad (or at once when none is ready).

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class HamburgerMenu : public engine::Component {
public:
    engine::ObjectRef menuPanel;
    bool isOpen = false;
    glm::vec3 openPosition{0.0f, 0.0f, 0.0f};
    glm::vec3 closePosition{-300.0f, 0.0f, 0.0f};
    std::vector<engine::ObjectRef> menus;
    engine::ObjectRef backButton;
    std::int32_t current = 0;

    static constexpr const char* kWalkthroughQuestionEn =
        "After watching the Ad, would you like to see a walkthrough for this game?(Not a hint)";
    static constexpr const char* kWalkthroughQuestionJa =
        "広告動画を見た後, このゲームの攻略を表示しますか?(ヒントではありません)";

    void Start() override;

    void ToggleMenu();
    void OnClickMenu(int menuNumber);
    void OnBackButton();
    void onClickButton03();
    void OnClickComfirmWatch();
    void OnUserEarnedReward();
    void OpenWalkThrough();

private:
    void OpenMenu();
    void CloseMenu();
    void MovePanel(glm::vec3 localPosition);
};

}  // namespace game

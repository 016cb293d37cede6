#pragma once

#include <functional>
// The yes/no question every scene asks with: English above Japanese. The caller opens it,
// gives the fresh Yes button its action, and that action closes the dialog again.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class Comfirmation : public engine::Component {
public:
    engine::ObjectRef comfirmationPanel;
    engine::Ref<engine::Text> textEn;
    engine::Ref<engine::Text> textJa;
    engine::ObjectRef buttonYesParent;
    // Has no click behaviour of its own: the Yes button is made afresh for every question so
    // that it never carries the action of an earlier one.
    engine::ObjectTemplate buttonYes;
    // The Yes button of the question being shown, or none while the dialog is closed.
    engine::ObjectRef objButtonYes;

    static inline Comfirmation* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenMenu(const std::string& en, const std::string& ja);
    void CreateButtonYes();
    void OnNoButton();
    void CloseMenu();
    // The Yes button's template has no click behaviour of its own: the asker gives the
    // button made by OpenMenu the action of its question.
    void AddYesAction(std::function<void()> action);
};

}  // namespace game

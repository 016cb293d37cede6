#pragma once
// A set of pictures, each switched on or off by a tap; solved when exactly the answer's
// pictures are shown. Every picture starts hidden.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class PictureMatchingPanel : public engine::Component {
public:
    std::vector<bool> collectAnswer;          // scene data: whether picture i is to be shown
    std::vector<engine::ObjectRef> pictures;  // scene data

    void Start() override;

    // Shows picture pos if it is hidden, hides it if it is shown.
    void ChangeActive(int pos);
    bool CheckClear() const;
    // The look of a solved lock: the answer's pictures shown, now and after the panel's start
    // (which would otherwise hide them all).
    void ShowAnswer();

private:
    bool showAnswer_ = false;
};

}  // namespace game

#pragma once
// A row of positions, each cycling through the same candidate images by a tap; solved when
// every position shows its answer's candidate. The check reads the indices, never the images.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class SpriteMatchPanel : public engine::Component {
public:
    std::vector<std::int32_t> collcctAnswers;  // each position's candidate index; owner
    std::vector<std::int32_t> numbers;         // each position's current candidate; owner
    // The candidates in cycling order; scene data, or set by the owner.
    std::vector<engine::Ref<engine::Image>> spriteRenderers;
    std::vector<engine::Ref<engine::Image>> targetRenderers;  // scene data: one per position

    // Tap handler of position pos: the next candidate, after the last the first again.
    void OnClick(int pos);
    bool CheckClear() const;

    // The owner's set-up: the answer, every position at candidate 0 and showing its image.
    void Setup(std::vector<std::int32_t> answers);
};

}  // namespace game

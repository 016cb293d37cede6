#pragma once
// A row of small images that pulse one after another, left to right, while something
// loads. Bound from scene data; nothing else in the game calls it.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"

namespace game {

class LoadingAnimPlayer : public engine::Component {
public:
    // One image's cycle: grow, shrink, rest. Every image has the same cycle, so the
    // offsets between them (i / n seconds) never drift and the wave keeps running.
    static constexpr double DURATION = 2.0;
    static constexpr double kGrowSeconds = 0.5;
    static constexpr double kShrinkSeconds = 0.5;
    static constexpr float kPulseScale = 2.0f;
    static constexpr int kRowWidth = 600;

    std::vector<engine::Ref<engine::Image>> loadingImages;  // left to right
    engine::ObjectRef loadingImageCanvas;
    engine::Sequence sequence;  // the last one built

    void Start() override;
    void OnDestroy() override;

    void PlayAnimation();
    void StopAnimation();
    void LoadingImageCanvasActive();

private:
    // Kills every image's pulse, not only the last one built, and puts the images at rest.
    void KillPulses();

    std::vector<engine::Sequence> sequences_;
};

}  // namespace game

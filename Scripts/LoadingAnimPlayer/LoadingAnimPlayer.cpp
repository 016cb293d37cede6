#include "Scripts/LoadingAnimPlayer/LoadingAnimPlayer.h"

#include <cstddef>
#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace game {

void LoadingAnimPlayer::Start() {
    if (loadingImageCanvas) loadingImageCanvas->SetActive(false);
}

void LoadingAnimPlayer::OnDestroy() {
    // The tweens belong to the runtime, not to us: images left in the scene would pulse on.
    for (engine::Sequence& pulse : sequences_) pulse.Kill();
    sequences_.clear();
}

void LoadingAnimPlayer::PlayAnimation() {
    if (loadingImageCanvas) loadingImageCanvas->SetActive(true);
    // A second call rebuilds the pulses; the old ones must not keep driving the same images.
    KillPulses();

    const int n = static_cast<int>(loadingImages.size());
    // Whole-number spacing, so the row spans about kRowWidth and is centred on the layer.
    const int spacing = n > 1 ? kRowWidth / (n - 1) : 0;
    for (int i = 0; i < n; ++i) {
        engine::Image* image = loadingImages[static_cast<std::size_t>(i)].Get();
        if (image == nullptr) {
            logger().ErrorF("LoadingAnimPlayer: loadingImages[{}] is not set", i);
            continue;
        }
        if (auto* rect = image->gameObject().GetComponent<engine::RectTransform>()) {
            const float x = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * static_cast<float>(spacing);
            rect->anchoredPosition = {x, 0.0f};
        }

        engine::GameObject& object = image->gameObject();
        engine::Sequence pulse = runtime().tweens().NewSequence();
        pulse.SetLoops(-1, engine::LoopType::Restart)
            .SetDelay(static_cast<double>(i) / static_cast<double>(n))
            .Append(engine::ScaleTo(engine::LocalScaleOf(object), glm::vec3(kPulseScale), kGrowSeconds))
            .Append(engine::ScaleTo(engine::LocalScaleOf(object), glm::vec3(1.0f), kShrinkSeconds))
            // The same rest for every image keeps every cycle DURATION long.
            .AppendInterval(DURATION - kGrowSeconds - kShrinkSeconds);
        sequence = pulse;
        sequences_.push_back(pulse);
        pulse.Play();
    }
}

void LoadingAnimPlayer::StopAnimation() {
    KillPulses();
    if (loadingImageCanvas) loadingImageCanvas->SetActive(false);
}

void LoadingAnimPlayer::LoadingImageCanvasActive() {
    if (loadingImageCanvas) loadingImageCanvas->SetActive(true);
}

void LoadingAnimPlayer::KillPulses() {
    for (engine::Sequence& pulse : sequences_) pulse.Kill();
    sequences_.clear();
    sequence.Kill();
    // Killed mid-pulse an image would stay enlarged, and the next pulse would take that
    // size as its resting one.
    for (const engine::Ref<engine::Image>& image : loadingImages)
        if (image) image->gameObject().transform().SetLocalScale(glm::vec3(1.0f));
}

ENGINE_REGISTRATION(LoadingAnimPlayer, registry) {
    registry.Register<LoadingAnimPlayer>("LoadingAnimPlayer")
        .Field("loadingImages", &LoadingAnimPlayer::loadingImages)
        .Field("loadingImageCanvas", &LoadingAnimPlayer::loadingImageCanvas)
        .Handler("PlayAnimation", &LoadingAnimPlayer::PlayAnimation)
        .Handler("StopAnimation", &LoadingAnimPlayer::StopAnimation)
        .Handler("LoadingImageCanvasActive", &LoadingAnimPlayer::LoadingImageCanvasActive);
}

}  // namespace game

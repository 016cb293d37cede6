#include "Scripts/Feedback/TapFeedback.h"

#include <iterator>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

constexpr std::string_view kVibrationKey = "Vibration";

}  // namespace

void TapFeedback::Awake() {
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void TapFeedback::Start() {
    HideMessage();
    engine::Settings& settings = engine::Settings::Current();
    vibrationFlag = !settings.HasKey(kVibrationKey) || settings.GetInt(kVibrationKey) == 1;
    ShowVibrationMark();
}

void TapFeedback::OnDestroy() {
    shake_.Kill(true);
    if (instance == this) instance = nullptr;
}

void TapFeedback::WrongAnswer(engine::GameObject& lock) {
    // A second wrong answer before the first shake ends starts from the resting place.
    shake_.Kill(true);

    const glm::vec3 rest = lock.transform().position();
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    float swing = 0.03f;
    if (const engine::Camera* camera = engine::Camera::Active(scene())) {
        right = camera->transform().right();
        swing = kShakeShare * glm::length(rest - camera->transform().position());
    }
    // Out, across, back and a smaller echo: a head shaken "no".
    const float swings[] = {1.0f, -1.0f, 0.6f, -0.3f, 0.0f};
    const double step = kShakeSeconds / static_cast<double>(std::size(swings));
    shake_ = runtime().tweens().NewSequence();
    for (float share : swings)
        shake_.Append(engine::MoveTo(engine::WorldPositionOf(lock), rest + right * (swing * share), step,
                                     engine::Ease::InOutQuad));
    shake_.Play();

    if (audioSourceSE && wrongClip) audioSourceSE->PlayOneShot(wrongClip);
    if (vibrationFlag) engine::Platform::Current().Vibrate(kVibrateMilliseconds);
}

void TapFeedback::ShowMessage(std::string_view english, std::string_view japanese) {
    if (messageEnglish) messageEnglish->text = std::string(english);
    if (messageJapanese) messageJapanese->text = std::string(japanese);
    if (messagePanel) messagePanel->SetActive(true);
    CancelInvoke();
    Invoke([this] { HideMessage(); }, kMessageSeconds);
}

bool TapFeedback::MessageShown() const { return messagePanel && messagePanel->activeSelf(); }

void TapFeedback::HideMessage() {
    if (messagePanel) messagePanel->SetActive(false);
}

void TapFeedback::onButtonVibration() {
    vibrationFlag = !vibrationFlag;
    engine::Settings& settings = engine::Settings::Current();
    settings.SetInt(kVibrationKey, vibrationFlag ? 1 : 0);
    settings.Flush();
    ShowVibrationMark();
    // Felt at once, so the player knows what the switch does.
    if (vibrationFlag) engine::Platform::Current().Vibrate(kVibrateMilliseconds);
}

void TapFeedback::ShowVibrationMark() {
    if (!buttonVibration) return;
    const std::size_t index = vibrationFlag ? 1 : 0;
    if (index >= resourceSprites.size()) {
        engine::Log::ErrorF("TapFeedback: resourceSprites has no mark {} ({} given)", index, resourceSprites.size());
        return;
    }
    buttonVibration->sprite = resourceSprites[index];
}

}  // namespace game

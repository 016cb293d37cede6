/*
 * Lists TapFeedback with the registry, so that its panels, texts, sound and sprites can be set by
 * name and its vibration switch called as a handler.
 */
#include "Scripts/Feedback/TapFeedback.h"
#include "engine/audio/AudioClipField.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterFeedbackComponents(engine::Registry& registry) {
    // vibrationFlag is listed too, but TapFeedback::Start overwrites whatever it was given with
    // the player's stored choice. Timers and tween sequences are run-time state and stay out.
    registry.Register<TapFeedback>("TapFeedback")
        .Field("messagePanel", &TapFeedback::messagePanel)
        .Field("messageEnglish", &TapFeedback::messageEnglish)
        .Field("messageJapanese", &TapFeedback::messageJapanese)
        .Field("audioSourceSE", &TapFeedback::audioSourceSE)
        .Field("wrongClip", &TapFeedback::wrongClip)
        .Field("buttonVibration", &TapFeedback::buttonVibration)
        .Field("resourceSprites", &TapFeedback::resourceSprites)
        .Field("vibrationFlag", &TapFeedback::vibrationFlag)
        .Field("pickupCaption", &TapFeedback::pickupCaption)
        .Field("pickupEnglish", &TapFeedback::pickupEnglish)
        .Field("pickupJapanese", &TapFeedback::pickupJapanese)
        .Field("flyingIcon", &TapFeedback::flyingIcon)
        .Handler("onButtonVibration", &TapFeedback::onButtonVibration);
}

}  // namespace game

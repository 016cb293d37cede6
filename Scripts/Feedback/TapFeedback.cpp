/*
 * Plays the looks, sounds and buzzes that answer a tap, reached through the static instance
 * pointer. WrongAnswer runs a shake on the lock's drawn offset, ShowMessage and ShowPickup put up
 * texts that a delayed call takes down again, and ShowPickup also flies an icon to its slot with
 * two tweens side by side. Each sequence and each delayed call has its own handle, so that a new
 * event can stop the one it replaces. The vibration flag is read from the settings in Start and
 * written back by onButtonVibration.
 */
#include "Scripts/Feedback/TapFeedback.h"

#include <glm/glm.hpp>
#include <iterator>

#include "Scripts/Audio/SettingsSwitch.h"
#include "engine/audio/AudioClipField.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace game {
namespace {

// Start reads and onButtonVibration writes under this same key; changing it would lose the choices
// already stored.
constexpr std::string_view kVibrationKey = "Vibration";

}  // namespace

void TapFeedback::Awake() {
    // A duplicate destroys its own object; OnDestroy then leaves instance alone, since it points
    // to the first.
    if (instance && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void TapFeedback::Start() {
    HideMessage();
    if (pickupCaption) pickupCaption->SetActive(false);
    if (flyingIcon) flyingIcon->gameObject().SetActive(false);
    vibrationFlag = ReadSwitch(runtime().services(), kVibrationKey);
    ShowVibrationMark();
}

void TapFeedback::OnDestroy() {
    // The lock is another object and may outlive this one, so its shake is finished, not just
    // stopped, and it is not left drawn off its place.
    shake_.Kill(true);
    flight_.Kill();
    shrink_.Kill();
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
        // A lock 2 units from the camera swings 0.024 units. Without a camera the fixed 0.03 along
        // the world's x axis stands in.
        swing = kShakeShare * glm::length(rest - camera->transform().position());
    }
    // Only the drawing shakes (the drawn offset counts in the lock's parent): its tap targets,
    // and everything the game asks of it, stay put.
    const engine::Transform* parent = lock.transform().parent();
    // Turns a shift in the world into one in the parent's space. Subtracting the two converted
    // points cancels the parent's position and keeps its rotation and scale: under a parent scaled
    // by 2, a shift of 0.024 becomes 0.012.
    auto inParent = [parent, rest](glm::vec3 worldShift) {
        return parent ? parent->InverseTransformPoint(rest + worldShift) - parent->InverseTransformPoint(rest)
                      : worldShift;
    };
    const engine::TweenTarget drawn = engine::DrawnOffsetOf(lock);
    // Out, across, back and a smaller echo: a head shaken "no".
    const float swings[] = {1.0f, -1.0f, 0.6f, -0.3f, 0.0f};
    // Five swings share 0.36 s, so each takes 0.072 s.
    const double step = kShakeSeconds / static_cast<double>(std::size(swings));
    shake_ = runtime().tweens().NewSequence();
    // Each target is measured from rest, not from the swing before: at 0.024 they are 0.024,
    // -0.024, 0.0144, -0.0072 and 0. The closing zero puts the lock back in its place.
    for (float share : swings)
        shake_.Append(engine::MoveTo(drawn, inParent(right * (swing * share)), step, engine::Ease::InOutQuad));
    shake_.Play();

    if (audioSourceSE && wrongClip) audioSourceSE->PlayOneShot(wrongClip);
    if (vibrationFlag) runtime().services().GetPlatform().Vibrate(kVibrateMilliseconds);
}

void TapFeedback::ShowMessage(std::string_view english, std::string_view japanese) {
    if (messageEnglish) messageEnglish->text = std::string(english);
    if (messageJapanese) messageJapanese->text = std::string(japanese);
    if (messagePanel) messagePanel->SetActive(true);
    // A screen reader on the page reads it too.
    runtime().services().GetPlatform().Announce(std::string(english) + "\n" + std::string(japanese));
    // Otherwise the older timer would cut the new message short: one shown 1.5 s after another
    // would vanish after 0.5 s.
    runtime().routines().CancelInvoke(messageHide_);
    messageHide_ = Invoke([this] { HideMessage(); }, kMessageSeconds);
}

void TapFeedback::ShowPickup(const std::string& englishName, const std::string& japaneseName, const std::string& sprite,
                             glm::vec3 from, const engine::Image* slotImage) {
    if (pickupEnglish) pickupEnglish->text = englishName;
    if (pickupJapanese) pickupJapanese->text = japaneseName;
    if (pickupCaption) pickupCaption->SetActive(true);
    runtime().services().GetPlatform().Announce(englishName + "\n" + japaneseName);
    runtime().routines().CancelInvoke(captionHide_);
    captionHide_ = Invoke(
        [this] {
            if (pickupCaption) pickupCaption->SetActive(false);
        },
        kCaptionSeconds);

    // Stopped before the icon is set up again, or the old tweens would go on writing its place and
    // size. If a return below ends the call early, the earlier iconHide_ is still pending and
    // hides the halted icon.
    flight_.Kill();
    shrink_.Kill();
    if (!flyingIcon || !slotImage) return;
    auto* icon = flyingIcon->gameObject().GetComponent<engine::RectTransform>();
    const auto* slot = slotImage->gameObject().GetComponent<engine::RectTransform>();
    const engine::Camera* camera = engine::Camera::Active(scene());
    engine::Canvas* canvas = icon ? icon->canvas() : nullptr;
    glm::vec2 start;
    // The null checks come first because the projection is called through the camera; it also
    // fills in `start`, which is not set before this.
    if (!icon || !slot || !camera || !canvas || !camera->WorldToViewportPoint(from, start)) return;
    // Canvas units, as the icon's anchored position counts them (from the canvas's centre).
    const glm::vec2 centre = canvas->referenceResolution * 0.5f;
    // On a canvas of 1920 by 1080, the point (960, 540) becomes (0, 0).
    const glm::vec2 startAt = engine::ReferenceToCanvas(*canvas, start) - centre;
    const glm::vec2 endAt = slot->CanvasRect().center() - centre;
    flyingIcon->sprite = sprite;
    icon->anchoredPosition = startAt;
    // Starts larger than the slot and shrinks to fit it: 160 down to 100 for a slot 100 wide.
    icon->sizeDelta = slot->CanvasRect().size() * 1.6f;
    flyingIcon->gameObject().SetActive(true);

    engine::GameObject& object = flyingIcon->gameObject();
    // Both targets carry a 2D value in a vec3 with z unused. Their lambdas hold a bare pointer to
    // the icon's RectTransform, which is valid only while the icon's object lives.
    engine::TweenTarget place{object.Watch(), [icon] { return glm::vec3(icon->anchoredPosition, 0.0f); },
                              [icon](glm::vec3 p) { icon->anchoredPosition = glm::vec2(p); }};
    engine::TweenTarget size{object.Watch(), [icon] { return glm::vec3(icon->sizeDelta, 0.0f); },
                             [icon](glm::vec3 s) { icon->sizeDelta = glm::vec2(s); }};
    const glm::vec2 endSize = slot->CanvasRect().size();
    // Size and place move together: the size tween runs alongside as a sequence of its own.
    shrink_ = runtime().tweens().NewSequence();
    // ScaleTo drives the getter and setter of `size`, so it changes sizeDelta and not the
    // transform's scale.
    shrink_.Append(engine::ScaleTo(size, glm::vec3(endSize, 0.0f), kFlightSeconds, engine::Ease::InOutQuad)).Play();
    flight_ = runtime().tweens().NewSequence();
    flight_.Append(engine::MoveTo(place, glm::vec3(endAt, 0.0f), kFlightSeconds, engine::Ease::InOutQuad)).Play();
    // Landed: the slot's own icon, already there, takes over.
    runtime().routines().CancelInvoke(iconHide_);
    // Lasts exactly as long as the flight. The cancel above keeps an earlier pickup's timer from
    // hiding this icon midway.
    iconHide_ = Invoke(
        [this] {
            if (flyingIcon) flyingIcon->gameObject().SetActive(false);
        },
        kFlightSeconds);
}

// Reads the caption's own flag, not its parents'; false when the scene has no caption.
bool TapFeedback::CaptionShown() const { return pickupCaption && pickupCaption->activeSelf(); }

bool TapFeedback::MessageShown() const { return messagePanel && messagePanel->activeSelf(); }

void TapFeedback::HideMessage() {
    if (messagePanel) messagePanel->SetActive(false);
}

void TapFeedback::onButtonVibration() {
    vibrationFlag = !vibrationFlag;
    // Stored before the mark is drawn, so the choice is kept even if the mark's sprite is missing.
    StoreSwitch(runtime().services(), kVibrationKey, vibrationFlag);
    ShowVibrationMark();
    // Felt at once, so the player knows what the switch does.
    if (vibrationFlag) runtime().services().GetPlatform().Vibrate(kVibrateMilliseconds);
}

void TapFeedback::ShowVibrationMark() {
    if (!buttonVibration) return;
    const std::size_t index = vibrationFlag ? 1 : 0;
    // With a single sprite given, "off" (0) still works while "on" (1) logs the error and leaves
    // the old mark standing.
    if (index >= resourceSprites.size()) {
        engine::Log::ErrorF("TapFeedback: resourceSprites has no mark {} ({} given)", index, resourceSprites.size());
        return;
    }
    buttonVibration->sprite = resourceSprites[index];
}

// The strings are the names the registry knows these members by; renaming a C++ member does not
// change them.
ENGINE_REGISTRATION(TapFeedback, registry) {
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

#pragma once
// What the player sees, hears and feels around a tap: a lock that shakes, a short "no" sound
// and buzz after a wrong answer, the reason for a refused item use on screen in English and
// Japanese, and a picked-up item's names with its icon flying into the item bar. Only looks and sounds: it decides
// nothing, writes no log line and no save, so the game plays the same with or without it (small test scenes leave it
// out).
//
// The buzz is the player's choice, kept in the settings store as "Vibration" (1 on, 0 off,
// absent means on) beside the music and effect switches.

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Canvas.h"

namespace game {

class TapFeedback : public engine::Component {
public:
    static constexpr double kShakeSeconds = 0.36;
    // How far the lock swings, as a share of its distance from the camera: the same small
    // swing on screen whether the lock fills the view or sits in a corner of it.
    static constexpr float kShakeShare = 0.012f;
    static constexpr int kVibrateMilliseconds = 90;
    static constexpr double kMessageSeconds = 2.0;
    static constexpr double kFlightSeconds = 0.55;
    static constexpr double kCaptionSeconds = 2.0;

    static inline TapFeedback* instance = nullptr;

    engine::ObjectRef messagePanel;  // shown while a message stands
    engine::Ref<engine::Text> messageEnglish;
    engine::Ref<engine::Text> messageJapanese;
    engine::Ref<engine::AudioSource> audioSourceSE;  // the effects' source: the effect switch mutes it too
    engine::AudioClipRef wrongClip;                  // the "no" sound
    engine::Ref<engine::Image> buttonVibration;      // the menu's switch
    engine::ObjectRef pickupCaption;                 // shown while a picked-up item's names stand
    engine::Ref<engine::Text> pickupEnglish;
    engine::Ref<engine::Text> pickupJapanese;
    engine::Ref<engine::Image> flyingIcon;     // on a canvas of its own, above the item bar
    std::vector<std::string> resourceSprites;  // [0] off mark, [1] on mark
    bool vibrationFlag = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A wrong answer on this lock: it shakes, the "no" sound plays, the device buzzes.
    void WrongAnswer(engine::GameObject& lock);
    // Shows a refusal for kMessageSeconds; a new one replaces the one standing.
    void ShowMessage(std::string_view english, std::string_view japanese);
    bool MessageShown() const;
    // An item just picked up at `from` (a place in the room): its names for a while, and its
    // icon flying from there onto `slotImage` (the slot that now holds it).
    void ShowPickup(const std::string& englishName, const std::string& japaneseName, const std::string& sprite,
                    glm::vec3 from, const engine::Image* slotImage);
    bool CaptionShown() const;
    void onButtonVibration();

private:
    void ShowVibrationMark();
    void HideMessage();

    engine::Sequence shake_;
    engine::Sequence flight_;
    engine::Sequence shrink_;
    engine::DelayedCallHandle captionHide_;
    engine::DelayedCallHandle messageHide_;
    engine::DelayedCallHandle iconHide_;
};

// The refusals the player reads; each pairs with the Japanese line the game writes to its log.
inline constexpr std::string_view kNoItemEnglish = "You don't have the item for this yet.";
inline constexpr std::string_view kNoItemJapanese = "まだ持っていないアイテムです";
inline constexpr std::string_view kItemNotSelectedEnglish = "The item this needs is not selected.";
inline constexpr std::string_view kItemNotSelectedJapanese = "必要なアイテムが選択されていません";

// Safe to call from anywhere: a scene without the feedback shows and plays nothing.
inline void ShowWrongAnswer(engine::GameObject* lock) {
    if (TapFeedback::instance && lock) TapFeedback::instance->WrongAnswer(*lock);
}
inline void ShowRefusal(std::string_view english, std::string_view japanese) {
    if (TapFeedback::instance) TapFeedback::instance->ShowMessage(english, japanese);
}

}  // namespace game

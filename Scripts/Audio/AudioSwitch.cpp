/*
 * Keeps the stored choice, the source's volume and the button's mark in step, for music and for
 * effects separately. Start reads each choice and applies it, while a press reads it again,
 * inverts it and applies the result. Both end by storing the value, so the next press starts from
 * what was just applied. The store decides; bgmFlag and seFlag only mirror it.
 */
#include "Scripts/Audio/AudioSwitch.h"

#include <string_view>

#include "Scripts/Audio/SettingsSwitch.h"
#include "engine/audio/AudioClipField.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"

namespace game {
namespace {

constexpr std::string_view kBgmKey = "BGM";
constexpr std::string_view kSeKey = "SE";

const char* BoolText(bool value) { return value ? "True" : "False"; }

// A missing source is logged and skipped, so callers still go on to update the mark and store the
// choice. The field argument serves only to name the source in the log.
void SetVolume(engine::Logger& log, engine::Ref<engine::AudioSource>& source, float volume, const char* field) {
    if (!source) {
        log.ErrorF("AudioSwitch: {} is not set", field);
        return;
    }
    source->SetVolume(volume);
}

}  // namespace

void AudioSwitch::Start() {
    bgmFlag = ReadSwitch(runtime().services(), kBgmKey);
    logger().InfoF("BGMFlag: {}", BoolText(bgmFlag));
    SetVolume(logger(), audioSourceBGM, bgmFlag ? kBgmOnVolume : 0.0f, "audioSourceBGM");
    if (buttonBGM) ShowMark(*buttonBGM, bgmFlag);
    // Writes the choice back as 0 or 1: an absent key, read as on, is stored as 1, and a stored 5,
    // read as off, becomes 0.
    StoreSwitch(runtime().services(), kBgmKey, bgmFlag);

    seFlag = ReadSwitch(runtime().services(), kSeKey);
    logger().InfoF("SEFlag: {}", BoolText(seFlag));
    SetVolume(logger(), audioSourceSE, seFlag ? kSeOnVolume : 0.0f, "audioSourceSE");
    if (buttonSE) ShowMark(*buttonSE, seFlag);
    StoreSwitch(runtime().services(), kSeKey, seFlag);
}

void AudioSwitch::onButtonBGM() {
    // Worked out from the store and not from bgmFlag. With 1 stored, turnOn is false, so the
    // volume goes to 0, the mark to index 0 and the store to 0.
    const bool turnOn = !ReadSwitch(runtime().services(), kBgmKey);
    bgmFlag = turnOn;
    const float volume = turnOn ? kBgmOnVolume : 0.0f;
    SetVolume(logger(), audioSourceBGM, volume, "audioSourceBGM");
    // Either reference may be unset, so the log line puts none in place of the object's name.
    logger().InfoF("{} (AudioSource) volume: {} button: {}",
                   audioSourceBGM ? audioSourceBGM->gameObject().name() : "none", volume,
                   buttonBGM ? buttonBGM->gameObject().name() : "none");
    if (buttonBGM) ShowMark(*buttonBGM, turnOn);
    StoreSwitch(runtime().services(), kBgmKey, turnOn);
}

void AudioSwitch::onButtonSE() {
    const bool turnOn = !ReadSwitch(runtime().services(), kSeKey);
    seFlag = turnOn;
    // Effects come back at 1.0, where music comes back at 0.25.
    SetVolume(logger(), audioSourceSE, turnOn ? kSeOnVolume : 0.0f, "audioSourceSE");
    if (buttonSE) ShowMark(*buttonSE, turnOn);
    StoreSwitch(runtime().services(), kSeKey, turnOn);
}

void AudioSwitch::ShowMark(engine::Image& image, bool flag) {
    const std::size_t index = flag ? 1 : 0;
    // On needs index 1, so a list with a single sprite can show off, but for on it logs an error
    // and leaves the image unchanged.
    if (index >= resourceSprites.size()) {
        logger().ErrorF("AudioSwitch: resourceSprites has no mark {} ({} given)", index, resourceSprites.size());
        return;
    }
    image.sprite = resourceSprites[index];
}

ENGINE_REGISTRATION(AudioSwitch, registry) {
    registry.Register<AudioSwitch>("AudioSwitch")
        .Field("buttonBGM", &AudioSwitch::buttonBGM)
        .Field("buttonSE", &AudioSwitch::buttonSE)
        .Field("resourceSprites", &AudioSwitch::resourceSprites)
        .Field("audioSourceBGM", &AudioSwitch::audioSourceBGM)
        .Field("audioSourceSE", &AudioSwitch::audioSourceSE)
        .Field("bgmFlag", &AudioSwitch::bgmFlag)
        .Field("seFlag", &AudioSwitch::seFlag)
        .Handler("onButtonBGM", &AudioSwitch::onButtonBGM)
        .Handler("onButtonSE", &AudioSwitch::onButtonSE);
}

}  // namespace game

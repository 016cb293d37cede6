/*
 * Registers the audio manager and the sound switch with their scene-data fields. The two button
 * handlers of AudioSwitch are bound by name as well. Scene data may give bgmFlag and seFlag, but
 * AudioSwitch::Start replaces both with the stored choice.
 */
#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Audio/AudioSwitch.h"
#include "engine/audio/AudioClipField.h"
#include "engine/scene/Registry.h"

namespace game {

void RegisterAudioComponents(engine::Registry& registry) {

    registry.Register<AudioManager>("AudioManager")
        .Field("audioSourceBGM", &AudioManager::audioSourceBGM)
        .Field("audioSourceSE", &AudioManager::audioSourceSE)
        .Field("bgmList", &AudioManager::bgmList)
        .Field("seList", &AudioManager::seList);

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

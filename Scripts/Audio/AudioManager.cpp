/*
 * Plays clips picked by enum value from two lists, one for music and one for effects. Awake claims
 * the static instance and OnDestroy gives it up, so callers must expect null outside that span.
 * Both play methods check the value, the list and the source in turn, then log and return at the
 * first that fails.
 */
#include "Scripts/Audio/AudioManager.h"

#include <cstddef>

#include "engine/audio/AudioClipField.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"

namespace game {

const std::vector<std::string>& AudioManager::BGMNames() {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::string> names(engine::EnumNames<BGM>().begin(), engine::EnumNames<BGM>().end());
    return names;
}

const std::vector<std::string>& AudioManager::SENames() {
    static const std::vector<std::string> names(engine::EnumNames<SE>().begin(), engine::EnumNames<SE>().end());
    return names;
}

void AudioManager::Awake() {
    if (instance != nullptr && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
}

void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioManager::PlayBGM(BGM bgm) {
    const auto index = static_cast<std::size_t>(bgm);
    // The list may be shorter than the enum or hold empty entries: BGM::Clear comes third, so it
    // needs at least three entries with the third one filled.
    if (bgm < BGM::Title || bgm >= BGM::Max || index >= bgmList.size() || !bgmList[index]) {
        // BGMNames is indexed only for a value inside the enum, so an unknown one is reported
        // without reading past the names.
        logger().ErrorF("AudioManager: no music clip for {} in bgmList ({} clips)",
                        bgm < BGM::Max && bgm >= BGM::Title ? BGMNames()[index] : "an unknown track", bgmList.size());
        return;
    }
    if (!audioSourceBGM) {
        logger().Error("AudioManager: audioSourceBGM is not set; no music plays");
        return;
    }
    // Reached only after every check, so a bad request leaves the source's current clip as it was.
    audioSourceBGM->clip = bgmList[index];
    audioSourceBGM->Play();
}

void AudioManager::PlaySE(SE se) {
    const auto index = static_cast<std::size_t>(se);
    if (se < SE::Button01 || se >= SE::Max || index >= seList.size() || !seList[index]) {
        logger().ErrorF("AudioManager: no effect clip for {} in seList ({} clips)",
                        se < SE::Max && se >= SE::Button01 ? SENames()[index] : "an unknown effect", seList.size());
        return;
    }
    if (!audioSourceSE) {
        logger().Error("AudioManager: audioSourceSE is not set; no effect plays");
        return;
    }
    // The clip is passed along with the call, so the source's own clip member is not replaced as
    // it is in PlayBGM.
    audioSourceSE->PlayOneShot(seList[index]);
}

ENGINE_REGISTRATION(AudioManager, registry) {
    registry.Register<AudioManager>("AudioManager")
        .Field("audioSourceBGM", &AudioManager::audioSourceBGM)
        .Field("audioSourceSE", &AudioManager::audioSourceSE)
        .Field("bgmList", &AudioManager::bgmList)
        .Field("seList", &AudioManager::seList);
}

}  // namespace game

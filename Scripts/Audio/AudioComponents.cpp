#include "Scripts/Audio/AudioManager.h"
#include "Scripts/Audio/AudioSwitch.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/scene/Registry.h"

namespace game {
namespace {

// Clips are named in scene data, as on any audio source: a name the library does not hold
// (yet) becomes a silent clip of that name, so a scene loads before its sounds exist.
bool ReadClipList(std::vector<engine::AudioClipRef>& out, const engine::DataValue& v, engine::LoadContext& ctx) {
    if (!v.IsArray()) {
        ctx.Error("expected a list of clip names, found " + v.Describe());
        return false;
    }
    engine::ClipLibrary& library = engine::ClipLibrary::Current();
    out.assign(v.AsArray().size(), nullptr);
    bool ok = true;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const engine::DataValue& name = v.AsArray()[i];
        if (name.IsNull()) continue;
        if (!name.IsString()) {
            ctx.Error("expected a clip name, found " + name.Describe());
            ok = false;
            continue;
        }
        out[i] = library.Find(name.AsString());
        if (!out[i]) {
            auto silent = std::make_shared<engine::AudioClip>();
            silent->name = name.AsString();
            library.Add(silent);
            out[i] = silent;
        }
    }
    return ok;
}

}  // namespace

void RegisterAudioComponents(engine::Registry& registry) {
    engine::RegisterEnum<AudioManager::BGM>(AudioManager::BGMNames());
    engine::RegisterEnum<AudioManager::SE>(AudioManager::SENames());

    registry.Register<AudioManager>("AudioManager")
        .Field("audioSourceBGM", &AudioManager::audioSourceBGM)
        .Field("audioSourceSE", &AudioManager::audioSourceSE)
        .Custom("bgmList", [](AudioManager& m, const engine::DataValue& v,
                              engine::LoadContext& ctx) { return ReadClipList(m.bgmList, v, ctx); })
        .Custom("seList", [](AudioManager& m, const engine::DataValue& v, engine::LoadContext& ctx) {
            return ReadClipList(m.seList, v, ctx);
        });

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

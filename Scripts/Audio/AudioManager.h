#pragma once
// The scene's music and sound effects, played by name. One music source and one effect
// source; the clip lists are filled from scene data in the order of BGM and SE.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class AudioManager : public engine::Component {
public:
    enum class BGM : int { Title, Game, Clear, Max };

    enum class SE : int {
        Button01,
        Button02,
        PouredHotWater,
        DrawerOpen,
        DrawerClose,
        Exit,
        GameStart,
        BackToTitle,
        Button03,
        ShojiOpen,
        FusumaOpen,
        ShojiClose,
        FusumaClose,
        DrawWithPencil,
        DigUp,
        Monoire,
        BoxOpen,
        Button04,
        BookOpen,
        BookClose,
        JubakoOpen,
        DangoOpen,
        PouredHotTea,
        KeyOpen,
        OpenExitKey,
        OpenShojiKey,
        piano_C,
        piano_D,
        piano_E,
        piano_F,
        piano_G,
        piano_A,
        piano_B,
        piano_highC,
        Max
    };

    engine::Ref<engine::AudioSource> audioSourceBGM;
    engine::Ref<engine::AudioSource> audioSourceSE;
    std::vector<engine::AudioClipRef> bgmList;  // indexed by BGM
    std::vector<engine::AudioClipRef> seList;   // indexed by SE

    static inline AudioManager* instance = nullptr;

    // The values' names in order: what scene data and the clip recipes call them.
    static const std::vector<std::string>& BGMNames();
    static const std::vector<std::string>& SENames();

    void Awake() override;
    void OnDestroy() override;

    // Restarts the track from its beginning, also when it is the one already playing.
    void PlayBGM(BGM bgm);
    // Effects overlap: a new one never cuts off the one before.
    void PlaySE(SE se);
};

}  // namespace game

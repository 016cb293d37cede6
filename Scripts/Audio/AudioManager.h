#pragma once
// The scene's music and sound effects, played by name. One music source and one effect
// source; the clip lists are filled from scene data in the order of BGM and SE.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/EnumTable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class AudioManager : public engine::Component {
public:
#define TATAMI_BGM_VALUES(X) X(Title) X(Game) X(Clear)
    ENGINE_ENUM_MEMBER_WITH_MAX(BGM, int, TATAMI_BGM_VALUES)
#undef TATAMI_BGM_VALUES

#define TATAMI_SE_VALUES(X) \
    X(Button01)             \
    X(Button02)             \
    X(PouredHotWater)       \
    X(DrawerOpen)           \
    X(DrawerClose)          \
    X(Exit)                 \
    X(GameStart)            \
    X(BackToTitle)          \
    X(Button03)             \
    X(ShojiOpen)            \
    X(FusumaOpen)           \
    X(ShojiClose)           \
    X(FusumaClose)          \
    X(DrawWithPencil)       \
    X(DigUp)                \
    X(Monoire)              \
    X(BoxOpen)              \
    X(Button04)             \
    X(BookOpen)             \
    X(BookClose)            \
    X(JubakoOpen)           \
    X(DangoOpen)            \
    X(PouredHotTea)         \
    X(KeyOpen)              \
    X(OpenExitKey)          \
    X(OpenShojiKey)         \
    X(piano_C)              \
    X(piano_D)              \
    X(piano_E)              \
    X(piano_F)              \
    X(piano_G)              \
    X(piano_A)              \
    X(piano_B)              \
    X(piano_highC)
    ENGINE_ENUM_MEMBER_WITH_MAX(SE, int, TATAMI_SE_VALUES)
#undef TATAMI_SE_VALUES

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

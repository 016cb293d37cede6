#pragma once
// The music and effect on/off buttons. The player's choice lives in the settings store
// ("BGM", "SE": 1 on, 0 off, absent means on), so it holds across scenes and restarts; it
// is applied by setting the two sources' volumes, never by stopping what plays.

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class AudioSwitch : public engine::Component {
public:
    static constexpr float kBgmOnVolume = 0.25f;
    static constexpr float kSeOnVolume = 1.0f;

    engine::Ref<engine::Image> buttonBGM;
    engine::Ref<engine::Image> buttonSE;
    std::vector<std::string> resourceSprites;  // [0] off mark, [1] on mark
    engine::Ref<engine::AudioSource> audioSourceBGM;
    engine::Ref<engine::AudioSource> audioSourceSE;
    bool bgmFlag = true;
    bool seFlag = true;

    void Start() override;

    void onButtonBGM();
    void onButtonSE();
    void ShowMark(engine::Image& image, bool flag);
};

}  // namespace game

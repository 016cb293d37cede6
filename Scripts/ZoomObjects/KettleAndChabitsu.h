#pragma once
// The tea set: a kettle of hot water and a lidded tea chest with the cups. The empty teapot
// used on the kettle becomes the filled teapot standing beside it; the filled teapot used on
// the opened tea chest pours tea into the cups. A counter of taps on the chest tells its
// close-up, its lid and the pouring apart.

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class KettleAndChabitsu : public engine::Component {
public:
    engine::ObjectRef ChabitsuCover;      // the chest's lid
    std::vector<engine::ObjectRef> teas;  // the tea in each cup
    engine::ObjectRef KyusuWithTea;       // the TeaPotWithTea pickup by the kettle
    bool isGetTeaPotWithTea = false;      // at start: TeaPotWithTea had been taken
    bool isUseTeaPot = false;             // at start: TeaPot had been used
    bool isPouredTea = false;             // at start: PouredTea was set
    bool isChabitsuOpen = false;          // the lid is open
    std::int32_t chabitsuClickCount = 0;  // what the next chest tap does: 0 enter, 1 open the lid, 2 pour

    void Start() override;

    // Tap handlers (bound in the scene data).
    void OnClick();
    void KettleClick();
    void ChabitsuClick();
    // Listener of the shared back button.
    void ZoomBackButtonClick();

    // The lid's two poses; they jump, without animation. Only opening makes a sound.
    void ChabitsuOpen();
    void ChabitsuClose();
};

}  // namespace game

#pragma once
// The game scene's rewarded ad: initialises the ad SDK, keeps one rewarded ad loaded and
// plays it when the menu asks for the walkthrough. No ad ready means the walkthrough at
// once; the game never holds it back for lack of an ad. Also starts the banner once the
// SDK is up.

#include <memory>
#include <string>

#include "engine/ads/AdsSdk.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class HamburgerMenu;

class GoogleAds : public engine::Component {
public:
    GoogleAds();

    const std::string _adUnitId;
    static inline GoogleAds* instance = nullptr;
    engine::Ref<HamburgerMenu> hamburgerMenu;
    std::shared_ptr<engine::RewardedAd> _rewardedAd;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadAd();
    void ShowAd();
    void DestroyAd();
    void RegisterEventHandlers(engine::RewardedAd& ad);

private:
    void ShowWalkthrough();
};

}  // namespace game

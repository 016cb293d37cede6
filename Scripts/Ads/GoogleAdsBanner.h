#pragma once
// The game scene's banner ad, created and loaded once the SDK is up (GoogleAds) and taken
// down by the scene's exits before the scene is left. A failed load is tried again after a
// delay that doubles from kFirstRetryDelay up to kMaxRetryDelay, so a network that fails
// fast is not hammered; a successful load brings the delay back to the first one.

#include <memory>
#include <string>

#include "engine/ads/AdsSdk.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Component.h"

namespace game {

class GoogleAdsBanner : public engine::Component {
public:
    static constexpr int kBannerX = 100;
    static constexpr int kBannerY = 0;
    static constexpr double kFirstRetryDelay = 2.0;
    static constexpr double kMaxRetryDelay = 60.0;

    GoogleAdsBanner();

    static inline GoogleAdsBanner* instance = nullptr;
    const std::string _adUnitId;
    // Read by the game scene's exits; none until the SDK is up and after DestroyBannerView.
    std::unique_ptr<engine::BannerView> _bannerView;

    void Awake() override;
    void OnDestroy() override;

    void CreateBannerView();
    void LoadAd();
    void DestroyBannerView();
    void ListenToAdEvents();

    // The wait before the next retry, should the current load fail.
    double NextRetryDelay() const { return retryDelay_; }

private:
    void OnLoadFailed(const engine::LoadAdError& error);

    double retryDelay_ = kFirstRetryDelay;
    engine::DelayedCallHandle retry_;
};

}  // namespace game

/*
 * Carries the rewarded ad from SDK start to walkthrough. Awake claims the single instance, Start
 * initialises the SDK, and the SDK's answer requests the rewarded ad and then the banner. LoadAd
 * keeps the ad in _rewardedAd when it arrives, ShowAd plays it and opens the walkthrough from the
 * reward callback, and an ad that closes or fails to open leads back to LoadAd. The callbacks hold
 * a LifeWatch and return early once it has expired, because they may run after the component is
 * gone.
 */
#include "Scripts/Ads/GoogleAds.h"

#include <optional>

#include "Scripts/Ads/GoogleAdsBanner.h"
#include "Scripts/GameSettings.h"
#include "Scripts/HamburgerMenu/HamburgerMenu.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace game {
namespace {
constexpr int kWalkthroughPage = 3;
}

GoogleAds::GoogleAds() : _adUnitId(kRewardedAdUnitId) {}

void GoogleAds::Awake() {
    if (instance != nullptr && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
    // Set in Awake, ahead of the Initialize call in Start, so the choice is in place before the
    // first SDK callback.
    runtime().services().GetAds().SetRaiseAdEventsOnMainLoop(true);
}

void GoogleAds::Start() {
    if (instance != this) return;  // a duplicate on its way out must not initialise again
    // The SDK answers from a later frame; by then a scene change may have destroyed us.
    engine::LifeWatch alive = Watch();
    runtime().services().GetAds().Initialize([this, alive](engine::InitializationStatus) {
        if (alive.Expired()) return;
        logger().Info("Mobile Ads SDK initialized successfully.");
        LoadAd();
        // The rewarded ad has already been requested here, so a scene without a banner component
        // loses only the banner.
        if (GoogleAdsBanner::instance == nullptr) {
            logger().Error("GoogleAds: no GoogleAdsBanner in the scene; no banner is shown");
            return;
        }
        GoogleAdsBanner::instance->CreateBannerView();
        GoogleAdsBanner::instance->LoadAd();
    });
}

void GoogleAds::OnDestroy() {
    // A duplicate on its way out must not clear the pointer to the component that stays.
    if (instance == this) instance = nullptr;
}

void GoogleAds::LoadAd() {
    // The old ad is let go before the request is made, so _rewardedAd is empty until the answer
    // comes, and a ShowAd in the meantime goes straight to the walkthrough.
    if (_rewardedAd) DestroyAd();
    logger().Info("Loading rewarded ad.");
    engine::LifeWatch alive = Watch();
    engine::RewardedAd::Load(
        runtime().services().GetAds(), _adUnitId, engine::AdRequest{},
        [this, alive](std::shared_ptr<engine::RewardedAd> ad, std::optional<engine::LoadAdError> error) {
            if (alive.Expired()) return;
            if (error) {
                logger().Error("Rewarded ad failed to load an ad with error : " + error->ToString());
                return;
            }
            if (!ad) {
                logger().Error("Unexpected error: Rewarded load event fired with null ad and null error.");
                return;
            }
            logger().Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
            _rewardedAd = ad;
            // Handlers are attached to the ad object and not to this component, so each newly
            // loaded ad needs its own set.
            RegisterEventHandlers(*ad);
            logger().Info("Success Load Ad? : True");
        });
}

void GoogleAds::ShowAd() {
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        logger().Info("Showing rewarded ad.");
        engine::LifeWatch alive = Watch();
        _rewardedAd->Show([this, alive](engine::Reward reward) {
            if (alive.Expired()) return;
            logger().InfoF("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, reward.amount);
            ShowWalkthrough();
        });
        // Without this return the walkthrough would open at once, before the reward callback has
        // run.
        return;
    }
    logger().Error("Rewarded ad is not ready yet.");
    ShowWalkthrough();
}

void GoogleAds::DestroyAd() {
    // With no ad held this does nothing, so calling it twice in a row is fine.
    if (!_rewardedAd) return;
    logger().Info("Destroying rewarded ad.");
    _rewardedAd->Destroy();
    // Emptied so that ShowAd no longer finds an ad and a later LoadAd does not destroy the same
    // one again.
    _rewardedAd.reset();
}

void GoogleAds::RegisterEventHandlers(engine::RewardedAd& ad) {
    engine::LifeWatch alive = Watch();
    ad.OnAdPaid += [this, alive](engine::AdValue value) {
        if (alive.Expired()) return;
        logger().InfoF("Rewarded ad paid {} {}.", value.value, value.currencyCode);
    };
    ad.OnAdImpressionRecorded += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Rewarded ad recorded an impression.");
    };
    ad.OnAdClicked += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Rewarded ad was clicked.");
    };
    ad.OnAdFullScreenContentOpened += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Rewarded ad full screen content opened.");
    };
    ad.OnAdFullScreenContentClosed += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Rewarded ad full screen content closed.");
        // The ad just shown is still held in _rewardedAd, so LoadAd destroys it first and then
        // asks for its replacement.
        LoadAd();
    };
    ad.OnAdFullScreenContentFailed += [this, alive](engine::AdError error) {
        if (alive.Expired()) return;
        logger().Error("Rewarded ad failed to open full screen content with error : " + error.ToString());
        LoadAd();
    };
}

void GoogleAds::ShowWalkthrough() {
    if (!hamburgerMenu) {
        logger().Error("GoogleAds: hamburgerMenu is not set; the walkthrough cannot be shown");
        return;
    }
    hamburgerMenu->OnClickMenu(kWalkthroughPage);
}

ENGINE_REGISTRATION(GoogleAds, registry) {
    registry.Register<GoogleAds>("GoogleAds")
        .Field("hamburgerMenu", &GoogleAds::hamburgerMenu)
        .Handler("LoadAd", &GoogleAds::LoadAd)
        .Handler("ShowAd", &GoogleAds::ShowAd)
        .Handler("DestroyAd", &GoogleAds::DestroyAd);
}

}  // namespace game

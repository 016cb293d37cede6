/*
 * Creates, loads and removes one banner, and loads it again after a failure. CreateBannerView
 * attaches the handlers before LoadAd sends a request, so the outcome of even the first load is
 * seen. A failure schedules LoadAd through retry_, and a success or DestroyBannerView cancels that
 * pending call. retryDelay_ belongs to the component and not to the view, so replacing the banner
 * keeps the delay reached so far.
 */
#include "Scripts/Ads/GoogleAdsBanner.h"

#include <algorithm>

#include "Scripts/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace game {

GoogleAdsBanner::GoogleAdsBanner() : _adUnitId(kBannerAdUnitId) {}

void GoogleAdsBanner::Awake() {
    if (instance != nullptr && instance != this) {
        scene().Destroy(&gameObject());
        return;
    }
    instance = this;
}

// The retry captures this without a LifeWatch, so cancelling it here is what keeps it from
// reaching a destroyed component.
void GoogleAdsBanner::OnDestroy() {
    // The scene is ending: the banner goes quietly (the exits have normally removed it).
    runtime().routines().CancelInvoke(retry_);
    _bannerView.reset();
    if (instance == this) instance = nullptr;
}

void GoogleAdsBanner::CreateBannerView() {
    // Going through DestroyBannerView also cancels a retry left over from the view being replaced.
    if (_bannerView) DestroyBannerView();
    _bannerView = std::make_unique<engine::BannerView>(runtime().services().GetAds(), _adUnitId,
                                                       engine::AdSize::Banner(), kBannerX, kBannerY);
    ListenToAdEvents();
}

void GoogleAdsBanner::LoadAd() {
    // Lets the handler be called with no view yet: one is created, with its event handlers, before
    // the request goes out.
    if (!_bannerView) CreateBannerView();
    logger().Info("Loading banner ad.");
    _bannerView->LoadAd(engine::AdRequest{});
}

void GoogleAdsBanner::DestroyBannerView() {
    // A retry belongs to the banner that failed; without this a pending one would bring a
    // new banner back after the scene's exit took it down.
    runtime().routines().CancelInvoke(retry_);
    retry_ = {};
    // Tested after the cancel above, so a pending retry is dropped even when there is no view to
    // destroy.
    if (!_bannerView) return;
    logger().Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

void GoogleAdsBanner::ListenToAdEvents() {
    if (!_bannerView) return;
    engine::BannerView& banner = *_bannerView;
    // Handlers run from MobileAds::Tick; the watch keeps them off a destroyed wrapper.
    engine::LifeWatch alive = Watch();
    banner.OnBannerAdLoaded += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Banner view loaded an ad with response : " +
                      (_bannerView ? _bannerView->GetResponseInfo().ToString() : std::string()));
        // Back to 2, so a failure after a good load starts the doubling afresh.
        retryDelay_ = kFirstRetryDelay;
        runtime().routines().CancelInvoke(retry_);
        retry_ = {};
    };
    banner.OnBannerAdLoadFailed += [this, alive](engine::LoadAdError error) {
        if (alive.Expired()) return;
        OnLoadFailed(error);
    };
    banner.OnAdPaid += [this, alive](engine::AdValue value) {
        if (alive.Expired()) return;
        logger().InfoF("Banner view paid {} {}.", value.value, value.currencyCode);
    };
    banner.OnAdImpressionRecorded += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Banner view recorded an impression.");
    };
    banner.OnAdClicked += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Banner view was clicked.");
    };
    banner.OnAdFullScreenContentOpened += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Banner view full screen content opened.");
    };
    banner.OnAdFullScreenContentClosed += [this, alive] {
        if (alive.Expired()) return;
        logger().Info("Banner view full screen content closed.");
    };
}

void GoogleAdsBanner::OnLoadFailed(const engine::LoadAdError& error) {
    logger().Error("Banner view failed to load an ad with error : " + error.ToString());
    // Taken before the doubling, so failures in a row wait 2, 4, 8, 16, 32 and then 60, since 64
    // is cut to the maximum.
    const double delay = retryDelay_;
    retryDelay_ = std::min(retryDelay_ * 2.0, kMaxRetryDelay);
    // Keeps at most one retry pending. The earlier one has to be cancelled before its handle is
    // overwritten, as nothing here could reach it afterwards.
    runtime().routines().CancelInvoke(retry_);
    retry_ = Invoke([this] { LoadAd(); }, delay);
}

ENGINE_REGISTRATION(GoogleAdsBanner, registry) {
    registry.Register<GoogleAdsBanner>("GoogleAdsBanner")
        .Handler("CreateBannerView", &GoogleAdsBanner::CreateBannerView)
        .Handler("LoadAd", &GoogleAdsBanner::LoadAd)
        .Handler("DestroyBannerView", &GoogleAdsBanner::DestroyBannerView);
}

}  // namespace game

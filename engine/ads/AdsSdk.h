#pragma once
// The mobile-advertising SDK as the game sees it: the MobileAds service (options,
// initialisation, the per-frame Tick), rewarded ads and banners.
//
// When things happen. Everything runs on the main loop's one thread. No callback or event
// ever runs inside the call that caused it: answers and events are queued and delivered
// from MobileAds::Tick, which the main loop calls once per frame with its clock:
//   1. the network advances to `now` and posts whatever has come due;
//   2. every event queued before this step is delivered, in the order it was posted.
// An event posted while Tick is delivering (say, by a handler that starts a new load)
// waits for the next Tick, so a handler that retries at once cannot spin within a frame.
// Events of an ad that has been destroyed (or released by its owner) are dropped, even
// if they were queued before, and a handler that destroys its ad stops the rest of that
// event's handlers.
//
// Lifetimes. Ads refer to their SDK weakly: an ad that outlives its MobileAds goes quiet.
// A network must outlive the MobileAds built on it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdTypes.h"
#include "engine/core/LifeToken.h"

namespace engine {

namespace detail {
class AdsCore;
}

// A list of handlers, added with += (the SDK's C# events read the same way). Only the SDK
// raises it, from MobileAds::Tick.
template <typename... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent& operator+=(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    void Clear() { handlers_.clear(); }
    std::size_t HandlerCount() const { return handlers_.size(); }

private:
    friend class detail::AdsCore;
    std::vector<Handler> handlers_;
};

class RewardedAd;
class BannerView;

using RewardedAdLoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;

class MobileAds {
public:
    explicit MobileAds(AdNetwork& network);
    ~MobileAds();
    MobileAds(const MobileAds&) = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // The game asks for its ad events on the main loop. There is only the main loop's
    // thread, so events come from Tick whatever this says; the flag is kept so the game's
    // setting can be checked.
    void SetRaiseAdEventsOnMainLoop(bool raise);
    bool RaisesAdEventsOnMainLoop() const;

    // onComplete runs from a later Tick once the network is ready. Asking again after that
    // answers again (from the next Tick) without troubling the network.
    void Initialize(std::function<void(InitializationStatus)> onComplete);
    bool IsInitialized() const;

    // Called by the main loop once a frame; see the top of this file.
    void Tick(double now);

    // What RewardedAd::Load does on this SDK.
    void LoadRewardedAd(std::string adUnitId, const AdRequest& request, RewardedAdLoadCallback onLoaded);

private:
    friend class RewardedAd;
    friend class BannerView;
    AdNetwork& network_;
    std::shared_ptr<detail::AdsCore> core_;
};

class RewardedAd {
public:
    // Loads on that SDK. onLoaded runs from a later Tick with the ad, or with the error, or
    // (a fault the caller must survive) with neither.
    static void Load(MobileAds& sdk, std::string adUnitId, AdRequest request, RewardedAdLoadCallback onLoaded);

    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    // False once shown, destroyed, or while another full-screen ad is up.
    bool CanShowAd() const;
    // onReward runs (from a Tick) when the player has earned the reward. Showing an ad that
    // cannot be shown raises OnAdFullScreenContentFailed instead. Does nothing once destroyed.
    void Show(std::function<void(Reward)> onReward);
    // Nothing of this ad fires afterwards. Safe to call twice.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    ResponseInfo GetResponseInfo() const { return responseInfo_; }
    const std::string& GetAdUnitId() const { return adUnitId_; }
    // The id the network knows this ad by (the id of the load request that served it).
    AdId GetId() const { return id_; }

    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;
    AdEvent<AdError> OnAdFullScreenContentFailed;

private:
    friend class detail::AdsCore;
    RewardedAd(std::weak_ptr<detail::AdsCore> core, AdId id, std::string adUnitId, ResponseInfo responseInfo);
    void Release(AdRelease how);

    std::weak_ptr<detail::AdsCore> core_;
    AdId id_;
    std::string adUnitId_;
    ResponseInfo responseInfo_;
    std::function<void(Reward)> onReward_;
    LifeToken life_;
    bool destroyed_ = false;
};

class BannerView {
public:
    // A banner of the given size with its top-left corner at (x, y) in SDK points, on that
    // SDK. Nothing shows until an ad has loaded into it.
    BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, int x, int y);
    // A banner let go of without Destroy is taken down all the same.
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Answered by OnBannerAdLoaded or OnBannerAdLoadFailed from a later Tick. Loading again
    // replaces the ad shown. Does nothing once destroyed.
    void LoadAd(AdRequest request);
    // Nothing of this banner fires afterwards. Safe to call twice.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // Of the ad last loaded; empty before the first.
    ResponseInfo GetResponseInfo() const { return responseInfo_; }
    const std::string& GetAdUnitId() const { return adUnitId_; }
    AdSize GetSize() const { return size_; }
    // Where the banner is, in SDK points.
    AdRect GetRect() const;
    AdId GetId() const { return id_; }

    AdEvent<> OnBannerAdLoaded;
    AdEvent<LoadAdError> OnBannerAdLoadFailed;
    AdEvent<AdValue> OnAdPaid;
    AdEvent<> OnAdImpressionRecorded;
    AdEvent<> OnAdClicked;
    AdEvent<> OnAdFullScreenContentOpened;
    AdEvent<> OnAdFullScreenContentClosed;

private:
    friend class detail::AdsCore;
    void Release(AdRelease how);

    std::weak_ptr<detail::AdsCore> core_;
    AdId id_ = 0;
    std::string adUnitId_;
    AdSize size_;
    int x_;
    int y_;
    ResponseInfo responseInfo_;
    LifeToken life_;
    bool destroyed_ = false;
};

}  // namespace engine

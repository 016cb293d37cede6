#pragma once
// The one interface between the SDK (MobileAds, RewardedAd, BannerView) and whatever
// serves the ads. The SDK asks; a network answers later by posting AdNetworkEvents, which
// the SDK queues and delivers to the game from MobileAds::Tick. A network never calls the
// game, so it cannot re-enter game code from inside the call that caused an event.
//
// Two networks exist: ScriptedAdNetwork (tests decide every answer) and LocalAdNetwork
// (plays without any network: fill, fail, slow or off).

#include <cassert>
#include <string>
#include <utility>

#include "engine/ads/AdTypes.h"

namespace engine {

struct LoadRequest {
    // The request; its answer names this id.
    AdId id = 0;
    // The ad the answer is for. A rewarded load creates a new ad that takes the request's
    // id; a banner keeps its own id across its loads.
    AdId ad = 0;
    AdKind kind = AdKind::Rewarded;
    std::string adUnitId;
    // Where the banner goes, in SDK points; empty for rewarded ads.
    AdRect placement;
};

// How an ad left the SDK: destroyed by a call, or dropped when its owner let go of it
// without destroying it first (a scene ending with a banner still up).
enum class AdRelease { Destroyed, Dropped };

struct AdNetworkEvent {
    enum class Type {
        InitializationComplete,   // text: the status description
        LoadSucceeded,            // id: the request; text: response info
        LoadFailed,               // id: the request; code, text: the error; responseInfo
        LoadAnsweredWithNothing,  // id: the request; neither an ad nor an error (a fault)
        Paid,                     // id: the ad; value
        ImpressionRecorded,
        Clicked,
        FullScreenOpened,
        FullScreenClosed,
        FullScreenFailed,  // code, text: the error
        Rewarded,          // reward
    };

    Type type = Type::InitializationComplete;
    AdId id = 0;
    int code = 0;
    std::string text;
    std::string responseInfo;
    AdValue value;
    Reward reward;

    static AdNetworkEvent Initialized(std::string description) {
        return {Type::InitializationComplete, 0, 0, std::move(description), {}, {}, {}};
    }
    static AdNetworkEvent Loaded(AdId request, std::string responseInfo) {
        return {Type::LoadSucceeded, request, 0, std::move(responseInfo), {}, {}, {}};
    }
    static AdNetworkEvent LoadFailed(AdId request, int code, std::string message, std::string responseInfo = {}) {
        return {Type::LoadFailed, request, code, std::move(message), std::move(responseInfo), {}, {}};
    }
    static AdNetworkEvent LoadAnsweredWithNothing(AdId request) {
        return {Type::LoadAnsweredWithNothing, request, 0, {}, {}, {}, {}};
    }
    static AdNetworkEvent Of(Type type, AdId ad) { return {type, ad, 0, {}, {}, {}, {}}; }
    static AdNetworkEvent Paid(AdId ad, AdValue value) { return {Type::Paid, ad, 0, {}, {}, std::move(value), {}}; }
    static AdNetworkEvent FullScreenFailed(AdId ad, int code, std::string message) {
        return {Type::FullScreenFailed, ad, code, std::move(message), {}, {}, {}};
    }
    static AdNetworkEvent Rewarded(AdId ad, Reward reward) {
        return {Type::Rewarded, ad, 0, {}, {}, {}, std::move(reward)};
    }
};

// Where a network's answers go: the SDK, which queues them for its next Tick.
class AdNetworkListener {
public:
    virtual void Post(AdNetworkEvent event) = 0;

protected:
    ~AdNetworkListener() = default;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts initialising; answer with AdNetworkEvent::Initialized. Asked once per SDK.
    virtual void Initialize() = 0;
    // Answer with Loaded, LoadFailed or (a fault the game must survive) LoadAnsweredWithNothing.
    virtual void Load(const LoadRequest& request) = 0;
    // Whether a served rewarded ad can be shown now. Ads are shown once.
    virtual bool CanShow(AdId ad) const = 0;
    // Only called when CanShow(ad) held. The ad's full-screen events follow as posts.
    virtual void Show(AdId ad) = 0;
    // The ad (or banner) is gone: post nothing more for it, forget its pending loads.
    virtual void Release(AdId ad, AdRelease how) = 0;
    // Called first thing in every MobileAds::Tick with the main loop's clock: time-driven
    // networks post what has come due.
    virtual void Advance(double now) = 0;

    // The SDK attaches itself when it is built on this network and detaches when it goes.
    void Attach(AdNetworkListener* listener) {
        assert((listener == nullptr || listener_ == nullptr) &&
               "AdNetwork::Attach: this network already serves another MobileAds; give each "
               "MobileAds its own network");
        listener_ = listener;
    }

protected:
    // Posts made while no SDK is attached are dropped: nobody is left to hear them.
    void Post(AdNetworkEvent event) {
        if (listener_ != nullptr) listener_->Post(std::move(event));
    }

private:
    AdNetworkListener* listener_ = nullptr;
};

}  // namespace engine

/*
 * Carries load, show and release calls from the game's ad objects to a network, and the network's
 * answers back as callbacks. Both directions meet in one shared core: answers are queued as they
 * are posted, and Tick takes the queue as a batch and routes each event by type and id to a
 * pending load, a rewarded ad or a banner. Ads and banners hold the core weakly and the core does
 * not own them, so each side has to cope with the other going first. The network is borrowed and
 * must outlive the MobileAds built on it, whose destructor still calls it.
 */
#include "engine/ads/AdsSdk.h"

#include <cassert>
#include <map>

#include <fmt/format.h>

namespace engine {

std::string_view AdKindName(AdKind kind) { return EnumName(kind, "unknown"); }

std::string AdError::ToString() const { return fmt::format("Code: {}, Message: {}", code_, message_); }

std::string LoadAdError::ToString() const {
    if (responseInfo_.IsEmpty()) return AdError::ToString();
    return fmt::format("{}, Response info: {}", AdError::ToString(), responseInfo_.ToString());
}

namespace detail {

// The SDK's state behind MobileAds. Ads hold it weakly, so one that outlives its SDK finds
// it gone and does nothing.
class AdsCore final : public AdNetworkListener, public std::enable_shared_from_this<AdsCore> {
public:
    explicit AdsCore(AdNetwork& network) : network_(&network) {}

    // Safe to call from inside Load or Show, since nothing is delivered here. The queue has no
    // lock, so posts belong on the thread that runs Tick.
    void Post(AdNetworkEvent event) override { queue_.push_back(std::move(event)); }

    void Detach() { network_ = nullptr; }
    AdNetwork* Network() const { return network_; }

    bool raiseOnMainLoop = false;

    // The callback is stored first whatever the state, so a call made while the network is still
    // initialising joins the waiting list and shares the one answer.
    void Initialize(std::function<void(InitializationStatus)> onComplete) {
        if (onComplete) initCallbacks_.push_back(std::move(onComplete));
        if (initialized_) {
            // Answer from the next Tick, like the first time, never from inside this call.
            queue_.push_back(AdNetworkEvent::Initialized(status_.description));
        } else if (!initRequested_ && network_ != nullptr) {
            initRequested_ = true;
            network_->Initialize();
        }
    }
    bool IsInitialized() const { return initialized_; }

    void Tick(double now) {
        assert(!ticking_ &&
               "MobileAds::Tick: called from inside an ad callback; call it once a frame from the main loop");
        if (network_ == nullptr) return;
        ticking_ = true;
        // Clears the flag on every way out, including a handler that throws; otherwise the next
        // Tick would trip the assert.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{ticking_};

        // Runs before the queue is taken, so whatever comes due now is delivered in this same
        // Tick.
        network_->Advance(now);
        std::vector<AdNetworkEvent> batch;
        // Handlers may cause new posts while the batch runs. Those land in the emptied queue and
        // wait for the next Tick, so the loop's vector never grows under it and a handler that
        // reloads on failure cannot keep one Tick going forever.
        batch.swap(queue_);
        for (const AdNetworkEvent& event : batch) {
            // A handler may have destroyed the MobileAds, which detaches the network; the rest of
            // the batch is then discarded.
            if (network_ == nullptr) break;
            Deliver(event);
        }
    }

    void LoadRewarded(std::string adUnitId, RewardedAdLoadCallback onLoaded) {
        AdId id = nextId_++;
        // The request copies adUnitId, so it must be built before the next line moves the string
        // away.
        LoadRequest request{id, id, AdKind::Rewarded, adUnitId, {}};
        loads_[id] = PendingLoad{AdKind::Rewarded, id, std::move(adUnitId), std::move(onLoaded)};
        if (network_ != nullptr) network_->Load(request);
    }

    // The core keeps the banner's address, so the banner must stay where it is until its Release
    // removes the entry.
    AdId RegisterBanner(BannerView& banner) {
        AdId id = nextId_++;
        banners_[id] = &banner;
        return id;
    }

    void LoadBanner(const BannerView& banner) {
        // Each load gets its own id, so several can be pending for one banner: banner 1 may have
        // loads 2 and 3, and both answers lead back to 1 through PendingLoad::ad.
        AdId id = nextId_++;
        loads_[id] = PendingLoad{AdKind::Banner, banner.GetId(), banner.GetAdUnitId(), {}};
        if (network_ != nullptr)
            network_->Load({id, banner.GetId(), AdKind::Banner, banner.GetAdUnitId(), banner.GetRect()});
    }

    bool CanShow(AdId ad) const { return network_ != nullptr && network_->CanShow(ad); }

    void Show(AdId ad) {
        if (network_ == nullptr) return;
        if (!network_->CanShow(ad)) {
            // The refusal is queued rather than raised here, so the game hears of it from a Tick,
            // as it does of a failure the network reports.
            queue_.push_back(
                AdNetworkEvent::FullScreenFailed(ad, AdErrorCode::kAdNotReady, "The ad is not ready to be shown."));
            return;
        }
        network_->Show(ad);
    }

    // Forgets the id everywhere before telling the network, so events already queued for it find
    // no entry and are dropped. An id missing from a table is no error.
    void Release(AdId ad, AdRelease how) {
        rewarded_.erase(ad);
        banners_.erase(ad);
        for (auto it = loads_.begin(); it != loads_.end();) {
            // Compares the target ad, not the map key, because a banner's loads are keyed by their
            // own request ids.
            if (it->second.ad == ad)
                it = loads_.erase(it);
            else
                ++it;
        }
        if (network_ != nullptr) network_->Release(ad, how);
    }

private:
    struct PendingLoad {
        AdKind kind;
        // Equals the map key for a rewarded load; for a banner load it is the banner's id.
        AdId ad;
        std::string adUnitId;
        RewardedAdLoadCallback onLoaded;  // rewarded loads only
    };

    // Calls a copy of the handler list: a handler may destroy the ad, and the list with it.
    // A handler that destroys the ad stops the ones after it.
    template <typename... Args, typename... Values>
    static void Raise(const AdEvent<Args...>& event, const LifeWatch& owner, const Values&... values) {
        auto handlers = event.handlers_;
        for (auto& handler : handlers) {
            // The watch is asked because the owner itself may already be freed.
            if (owner.Expired()) return;
            handler(values...);
        }
    }

    void Deliver(const AdNetworkEvent& event) {
        using Type = AdNetworkEvent::Type;
        switch (event.type) {
            case Type::InitializationComplete: {
                // Set before the callbacks run, so one that calls Initialize again gets a queued
                // answer instead of waiting on a request that is already over.
                initialized_ = true;
                status_ = InitializationStatus{event.text};
                // Taken out of the member first, so a callback that registers another one does not
                // change the list being walked.
                auto callbacks = std::move(initCallbacks_);
                initCallbacks_.clear();
                for (auto& callback : callbacks) callback(status_);
                return;
            }
            case Type::LoadSucceeded:
            case Type::LoadFailed:
            case Type::LoadAnsweredWithNothing: {
                auto it = loads_.find(event.id);
                if (it == loads_.end()) return;  // released while loading, or answered twice
                // Moved out and erased before any callback runs, since a callback may start or
                // release loads and so change the map.
                PendingLoad load = std::move(it->second);
                loads_.erase(it);
                if (load.kind == AdKind::Rewarded)
                    DeliverRewardedLoad(load, event);
                else
                    DeliverBannerLoad(load, event);
                return;
            }
            default:
                break;
        }
        // Ids come from one counter, so an id is never in both tables.
        if (auto it = rewarded_.find(event.id); it != rewarded_.end()) {
            // Held for the whole event, so a handler that lets go of the ad cannot free it
            // under the feet of the handlers still to run.
            if (std::shared_ptr<RewardedAd> ad = it->second.lock()) DeliverToRewarded(*ad, event);
        } else if (auto banner = banners_.find(event.id); banner != banners_.end()) {
            DeliverToBanner(*banner->second, event);
        }
    }

    void DeliverRewardedLoad(PendingLoad& load, const AdNetworkEvent& event) {
        using Type = AdNetworkEvent::Type;
        // An empty callback becomes a no-op, so the branches below can call it freely. A served ad
        // then has no keeper: it is destroyed on the way out and released as Dropped.
        if (!load.onLoaded) load.onLoaded = [](std::shared_ptr<RewardedAd>, std::optional<LoadAdError>) {};
        if (event.type == Type::LoadSucceeded) {
            std::shared_ptr<RewardedAd> ad(
                new RewardedAd(weak_from_this(), load.ad, std::move(load.adUnitId), ResponseInfo(event.text)));
            // Registered before the callback, so the game can show the ad from inside it and still
            // receive the events that follow.
            rewarded_[load.ad] = ad;
            load.onLoaded(std::move(ad), std::nullopt);
        } else if (event.type == Type::LoadFailed) {
            load.onLoaded(nullptr, LoadAdError(event.code, event.text, ResponseInfo(event.responseInfo)));
        } else {
            // Neither an ad nor an error: this is how the game can tell an empty answer from a
            // failure.
            load.onLoaded(nullptr, std::nullopt);
        }
    }

    void DeliverBannerLoad(const PendingLoad& load, const AdNetworkEvent& event) {
        auto it = banners_.find(load.ad);
        if (it == banners_.end()) return;
        BannerView& banner = *it->second;
        if (event.type == AdNetworkEvent::Type::LoadSucceeded) {
            // Updated before the event, so handlers read the new info; afterwards the banner may
            // be gone and must not be touched. A failed load leaves the previous info in place.
            banner.responseInfo_ = ResponseInfo(event.text);
            Raise(banner.OnBannerAdLoaded, banner.life_.Watch());
        } else if (event.type == AdNetworkEvent::Type::LoadFailed) {
            Raise(banner.OnBannerAdLoadFailed, banner.life_.Watch(),
                  LoadAdError(event.code, event.text, ResponseInfo(event.responseInfo)));
        }
        // A banner load answered with nothing has no event to raise: a banner either
        // loaded or failed. It is dropped.
    }

    void DeliverToRewarded(RewardedAd& ad, const AdNetworkEvent& event) {
        using Type = AdNetworkEvent::Type;
        LifeWatch life = ad.life_.Watch();
        switch (event.type) {
            case Type::Paid:
                Raise(ad.OnAdPaid, life, event.value);
                break;
            case Type::ImpressionRecorded:
                Raise(ad.OnAdImpressionRecorded, life);
                break;
            case Type::Clicked:
                Raise(ad.OnAdClicked, life);
                break;
            case Type::FullScreenOpened:
                Raise(ad.OnAdFullScreenContentOpened, life);
                break;
            case Type::FullScreenClosed:
                Raise(ad.OnAdFullScreenContentClosed, life);
                break;
            case Type::FullScreenFailed:
                Raise(ad.OnAdFullScreenContentFailed, life, AdError(event.code, event.text));
                break;
            case Type::Rewarded:
                if (ad.onReward_) {
                    // Runs a copy, because the handler may destroy the ad or show it again, and
                    // either replaces onReward_ while it would still be executing.
                    auto onReward = ad.onReward_;
                    onReward(event.reward);
                }
                break;
            default:
                break;
        }
    }

    void DeliverToBanner(BannerView& banner, const AdNetworkEvent& event) {
        using Type = AdNetworkEvent::Type;
        LifeWatch life = banner.life_.Watch();
        switch (event.type) {
            case Type::Paid:
                Raise(banner.OnAdPaid, life, event.value);
                break;
            case Type::ImpressionRecorded:
                Raise(banner.OnAdImpressionRecorded, life);
                break;
            case Type::Clicked:
                Raise(banner.OnAdClicked, life);
                break;
            case Type::FullScreenOpened:
                Raise(banner.OnAdFullScreenContentOpened, life);
                break;
            case Type::FullScreenClosed:
                Raise(banner.OnAdFullScreenContentClosed, life);
                break;
            default:
                break;  // banners have no reward and no failed-to-open event
        }
    }

    AdNetwork* network_;
    bool ticking_ = false;
    bool initRequested_ = false;
    bool initialized_ = false;
    InitializationStatus status_;
    std::vector<std::function<void(InitializationStatus)>> initCallbacks_;
    std::vector<AdNetworkEvent> queue_;
    // Starting at 1 keeps 0 free. A rewarded load, a new banner and that banner's first load would
    // take 1, 2 and 3.
    AdId nextId_ = 1;
    std::map<AdId, PendingLoad> loads_;
    // Weak, so the game alone decides how long an ad lives; an event for an expired one is
    // dropped.
    std::map<AdId, std::weak_ptr<RewardedAd>> rewarded_;
    // Not owned. A banner's Release removes its entry, at the latest from its destructor.
    std::map<AdId, BannerView*> banners_;
};

}  // namespace detail

// ---- MobileAds

MobileAds::MobileAds(AdNetwork& network) : network_(network), core_(std::make_shared<detail::AdsCore>(network)) {
    network_.Attach(core_.get());
}

MobileAds::~MobileAds() {
    core_->Detach();
    // The network holds a plain pointer to the core, which would dangle once the core is freed.
    network_.Attach(nullptr);
}

void MobileAds::SetRaiseAdEventsOnMainLoop(bool raise) { core_->raiseOnMainLoop = raise; }
bool MobileAds::RaisesAdEventsOnMainLoop() const { return core_->raiseOnMainLoop; }

void MobileAds::Initialize(std::function<void(InitializationStatus)> onComplete) {
    core_->Initialize(std::move(onComplete));
}
bool MobileAds::IsInitialized() const { return core_->IsInitialized(); }

void MobileAds::Tick(double now) {
    // A handler may destroy this MobileAds mid-batch; the core must see the batch out.
    auto core = core_;
    core->Tick(now);
}

void MobileAds::LoadRewardedAd(std::string adUnitId, const AdRequest&, RewardedAdLoadCallback onLoaded) {
    core_->LoadRewarded(std::move(adUnitId), std::move(onLoaded));
}

// ---- RewardedAd

void RewardedAd::Load(MobileAds& sdk, std::string adUnitId, AdRequest request, RewardedAdLoadCallback onLoaded) {
    sdk.LoadRewardedAd(std::move(adUnitId), request, std::move(onLoaded));
}

RewardedAd::RewardedAd(std::weak_ptr<detail::AdsCore> core, AdId id, std::string adUnitId, ResponseInfo responseInfo)
    : core_(std::move(core)), id_(id), adUnitId_(std::move(adUnitId)), responseInfo_(std::move(responseInfo)) {}

RewardedAd::~RewardedAd() {
    if (!destroyed_) Release(AdRelease::Dropped);
}

bool RewardedAd::CanShowAd() const {
    if (destroyed_) return false;
    auto core = core_.lock();
    return core != nullptr && core->CanShow(id_);
}

void RewardedAd::Show(std::function<void(Reward)> onReward) {
    if (destroyed_) return;
    auto core = core_.lock();
    if (core == nullptr) return;
    // Stored before the core is asked and kept until the next Show or Release, since the reward
    // arrives in a later Tick.
    onReward_ = std::move(onReward);
    core->Show(id_);
}

void RewardedAd::Destroy() {
    if (!destroyed_) Release(AdRelease::Destroyed);
}

// Runs once per ad, because both callers check destroyed_. Expiring the life stops an event in
// progress before its next handler.
void RewardedAd::Release(AdRelease how) {
    destroyed_ = true;
    life_.Expire();
    // Frees what the handler captured; one holding a shared_ptr to this very ad would otherwise
    // keep it alive after Destroy.
    onReward_ = nullptr;
    if (auto core = core_.lock()) core->Release(id_, how);
}

// ---- BannerView

BannerView::BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, int x, int y)
    : core_(sdk.core_), adUnitId_(std::move(adUnitId)), size_(size), x_(x), y_(y) {
    id_ = sdk.core_->RegisterBanner(*this);
}

BannerView::~BannerView() {
    if (!destroyed_) Release(AdRelease::Dropped);
}

void BannerView::LoadAd(AdRequest) {
    if (destroyed_) return;
    if (auto core = core_.lock()) core->LoadBanner(*this);
}

void BannerView::Destroy() {
    if (!destroyed_) Release(AdRelease::Destroyed);
}

// The banner's place in points: one of the standard size at (20, 0) gives {20, 0, 320, 50}.
AdRect BannerView::GetRect() const {
    return {static_cast<float>(x_), static_cast<float>(y_), static_cast<float>(size_.width),
            static_cast<float>(size_.height)};
}

void BannerView::Release(AdRelease how) {
    destroyed_ = true;
    life_.Expire();
    // Takes this banner's address out of the core's table; without it a later event would reach a
    // dead object.
    if (auto core = core_.lock()) core->Release(id_, how);
}

}  // namespace engine

/*
 * Simulates ad serving in memory, driven by the times passed to Advance. Load only queues a
 * request; Advance picks out the ones that have come due, answers them and puts each served ad in
 * the ready list or the banner list. Show moves an ad from the ready list into the single
 * full-screen slot, where Advance runs its countdown until HandleTap or Release empties it. The
 * overlay is computed from this same state on request, while changes are announced through posted
 * events.
 */
#include "engine/ads/LocalAdNetwork.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The clock is a sum of frame steps; a due time that lands on a frame must count as reached
// even when the sum comes out a hair short.
constexpr double kTimeEpsilon = 1e-9;
constexpr float kCloseButtonSize = 44.0f;  // a comfortable thumb target, in points
constexpr float kCloseButtonMargin = 12.0f;

}  // namespace

std::optional<AdsMode> ParseAdsMode(Logger& log, std::string_view text) {
    if (const std::optional<AdsMode> mode = EnumFromName<AdsMode>(text)) return mode;
    log.ErrorF("Unknown ads mode \"{}\": expected off, fill, fail or slow", text);
    return std::nullopt;
}

std::string_view AdsModeName(AdsMode mode) { return EnumName(mode, "unknown"); }

LocalAdNetwork::LocalAdNetwork(AdsMode mode, LocalAdNetworkOptions options)
    : mode_(mode), options_(std::move(options)) {}

void LocalAdNetwork::SetScreenSize(float width, float height) {
    options_.screenWidth = width;
    options_.screenHeight = height;
}

AdsOverlay LocalAdNetwork::GetOverlay() const {
    AdsOverlay overlay;
    if (!banners_.empty()) overlay.banner = banners_.back().rect;
    if (shown_) {
        overlay.fullScreenShown = true;
        overlay.fullScreen = {0.0f, 0.0f, options_.screenWidth, options_.screenHeight};
        overlay.secondsLeft = SecondsLeft();
        overlay.rewardEarned = shown_->rewarded;
        overlay.closeButton = CloseButton();
    }
    return overlay;
}

bool LocalAdNetwork::HandleTap(float x, float y) {
    if (shown_) {
        AdId ad = shown_->id;
        if (CloseButton().Contains(x, y)) {
            // The slot empties at once, ahead of the closed event's delivery. From here Advance
            // can no longer post a reward for an ad closed early, and CanShow stops refusing other
            // ready ads.
            shown_.reset();
            Post(AdNetworkEvent::Of(AdNetworkEvent::Type::FullScreenClosed, ad));
        } else {
            Post(AdNetworkEvent::Of(AdNetworkEvent::Type::Clicked, ad));
        }
        return true;
    }
    // Goes from newest to oldest, so where banners overlap the tap belongs to the one loaded last.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        if (it->rect.Contains(x, y)) {
            Post(AdNetworkEvent::Of(AdNetworkEvent::Type::Clicked, it->id));
            return true;
        }
    }
    return false;
}

void LocalAdNetwork::Initialize() { initializing_ = true; }

// Before the first Advance now_ is empty, so the load carries no start time until Advance stamps
// it. After that, latency counts from the most recent Advance.
void LocalAdNetwork::Load(const LoadRequest& request) { loads_.push_back({request, mode_, now_}); }

bool LocalAdNetwork::CanShow(AdId ad) const {
    return !shown_ && std::find(ready_.begin(), ready_.end(), ad) != ready_.end();
}

void LocalAdNetwork::Show(AdId ad) {
    if (!CanShow(ad)) return;
    // Leaving the ready list is what makes a served ad showable only once.
    ready_.erase(std::find(ready_.begin(), ready_.end(), ad));
    shown_ = FullScreen{ad, now_, false};
    Post(AdNetworkEvent::Of(AdNetworkEvent::Type::FullScreenOpened, ad));
    Post(AdNetworkEvent::Of(AdNetworkEvent::Type::ImpressionRecorded, ad));
    Post(AdNetworkEvent::Paid(ad, options_.paid));
}

// Removes the ad from whichever stage it has reached. A load still waiting is dropped without an
// answer, and an ad on screen goes away without a closed event.
void LocalAdNetwork::Release(AdId ad, AdRelease) {
    ready_.erase(std::remove(ready_.begin(), ready_.end(), ad), ready_.end());
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [ad](const Banner& b) { return b.id == ad; }),
                   banners_.end());
    loads_.erase(
        std::remove_if(loads_.begin(), loads_.end(), [ad](const PendingLoad& load) { return load.request.ad == ad; }),
        loads_.end());
    if (shown_ && shown_->id == ad) shown_.reset();
}

void LocalAdNetwork::Advance(double now) {
    now_ = now;
    if (initializing_) {
        initializing_ = false;
        Post(AdNetworkEvent::Initialized(fmt::format("Local ad network ({})", AdsModeName(mode_))));
    }

    // Dereferences start, so it may only run after the loop below has filled in missing ones. With
    // the default options, a fill load started at 10.0 is due at 10.3 and a slow one at 15.0.
    auto dueTime = [this](const PendingLoad& load) {
        return *load.start + (load.mode == AdsMode::Slow ? options_.slowLatency : options_.latency);
    };
    for (PendingLoad& load : loads_)
        if (!load.start) load.start = now;
    // Loads not yet due stay in front in request order; the due ones gather at the tail and are
    // moved out of loads_ before the first is answered.
    auto firstDue = std::stable_partition(loads_.begin(), loads_.end(),
                                          [&](const PendingLoad& load) { return dueTime(load) > now + kTimeEpsilon; });
    std::vector<PendingLoad> due(std::make_move_iterator(firstDue), std::make_move_iterator(loads_.end()));
    loads_.erase(firstDue, loads_.end());
    // A slow load made before a fast one is still answered after it.
    std::stable_sort(due.begin(), due.end(),
                     [&](const PendingLoad& a, const PendingLoad& b) { return dueTime(a) < dueTime(b); });
    for (const PendingLoad& load : due) Answer(load);

    if (shown_) {
        if (!shown_->start) shown_->start = now;
        // With the default countdown of 5 seconds, an ad shown at 20.0 earns its reward on the
        // first Advance to reach 25.0. The flag keeps later frames from posting it again.
        if (!shown_->rewarded && now - *shown_->start >= options_.countdown - kTimeEpsilon) {
            shown_->rewarded = true;
            Post(AdNetworkEvent::Rewarded(shown_->id, options_.reward));
        }
    }
}

// The load's result is posted under request.id, while the served ad's own events use request.ad.
// Fill and Slow share the serving path below, since they differ only in when they come due.
void LocalAdNetwork::Answer(const PendingLoad& load) {
    const LoadRequest& request = load.request;
    if (load.mode == AdsMode::Off) {
        Post(AdNetworkEvent::LoadFailed(request.id, AdErrorCode::kNoFill, "No fill: ads are off."));
        return;
    }
    if (load.mode == AdsMode::Fail) {
        Post(AdNetworkEvent::LoadFailed(request.id, AdErrorCode::kNetworkError,
                                        "Network error: the local ad network is set to fail."));
        return;
    }
    ++served_;
    std::string responseInfo =
        fmt::format("Local ad network, response local-{}, ad unit {}", served_, request.adUnitId);
    if (request.kind == AdKind::Rewarded) {
        // Listed before the event is posted, so CanShow can already accept the ad when its loaded
        // event is delivered.
        ready_.push_back(request.ad);
        Post(AdNetworkEvent::Loaded(request.id, std::move(responseInfo)));
        return;
    }
    // A banner that loads again moves to the top with its new ad.
    banners_.erase(
        std::remove_if(banners_.begin(), banners_.end(), [&](const Banner& b) { return b.id == request.ad; }),
        banners_.end());
    banners_.push_back({request.ad, request.placement});
    Post(AdNetworkEvent::Loaded(request.id, std::move(responseInfo)));
    Post(AdNetworkEvent::Of(AdNetworkEvent::Type::ImpressionRecorded, request.ad));
    Post(AdNetworkEvent::Paid(request.ad, options_.paid));
}

AdRect LocalAdNetwork::CloseButton() const {
    // At the default width of 390 the left edge is 390 - 12 - 44 = 334.
    return {options_.screenWidth - kCloseButtonMargin - kCloseButtonSize, kCloseButtonMargin, kCloseButtonSize,
            kCloseButtonSize};
}

double LocalAdNetwork::SecondsLeft() const {
    if (!shown_ || shown_->rewarded) return 0.0;
    if (!shown_->start || !now_) return options_.countdown;
    // For an ad shown at 20.0 with a 5 second countdown, this gives 3.0 once the clock reads 22.0.
    return std::max(0.0, options_.countdown - (*now_ - *shown_->start));
}

}  // namespace engine

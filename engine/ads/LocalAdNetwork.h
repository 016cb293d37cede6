#pragma once
// An ad network that serves made-up ads on the machine itself, for playing and for the
// headless driver (`--ads off|fill|fail|slow`): no network access at all.
//
//   off   never fills: every load fails with "no fill" after the short latency
//   fill  loads succeed after the short latency
//   fail  loads fail with a network error after the short latency
//   slow  loads succeed after the long latency
//
// Even "off" answers after the latency, not at once: a banner retries as soon as a load
// fails, and this keeps that loop to a few requests a second instead of one a frame.
// Initialisation completes at the first Tick in every mode.
//
// It keeps what a renderer will draw (GetOverlay): a banner that has loaded, at its place,
// and a full-screen rewarded ad while one is shown, with a countdown to the reward and a
// close button. Closing before the countdown ends earns nothing. Input hands every tap to
// HandleTap first. All coordinates are SDK points (see AdTypes.h).
//
// Events it raises: a banner load -> loaded, impression, paid; a shown rewarded ad ->
// opened, impression, paid; the countdown's end -> reward; the close button -> closed;
// a tap elsewhere on an ad -> clicked.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/EnumTable.h"

namespace engine {

class Logger;

// Named as the driver's --ads option spells them.
#define ENGINE_ADS_MODES(X) X(Off, "off") X(Fill, "fill") X(Fail, "fail") X(Slow, "slow")
ENGINE_ENUM_SPELLED(AdsMode, int, ENGINE_ADS_MODES)
#undef ENGINE_ADS_MODES

// "off", "fill", "fail" or "slow". Anything else is reported in log's error log and gives
// nullopt.
std::optional<AdsMode> ParseAdsMode(Logger& log, std::string_view text);
std::string_view AdsModeName(AdsMode mode);

struct LocalAdNetworkOptions {
    // Seconds from a load request to its answer: off, fill and fail.
    double latency = 0.3;
    // Seconds from a load request to its answer: slow.
    double slowLatency = 5.0;
    // Seconds a rewarded ad plays before the reward is earned.
    double countdown = 5.0;
    // The screen in SDK points (a 390 x 844 phone until the host says otherwise).
    float screenWidth = 390.0f;
    float screenHeight = 844.0f;
    Reward reward{"Reward", 1.0};
    // Paid for every impression, banner or rewarded.
    AdValue paid{1000, "USD"};
};

// Read-only, for drawing.
// The game lays its ads out as on a phone this many points wide, and draws them into its
// letterboxed 1080-unit-wide rectangle: kAdPointsToReference reference units a point.
inline constexpr float kAdPointsWide = 390.0f;
inline constexpr float kAdPointsToReference = 1080.0f / kAdPointsWide;

struct AdsOverlay {
    // The newest banner with an ad loaded, where it sits.
    std::optional<AdRect> banner;
    bool fullScreenShown = false;
    // The whole screen while a full-screen ad is up.
    AdRect fullScreen;
    // Until the reward; 0 once it is earned.
    double secondsLeft = 0.0;
    bool rewardEarned = false;
    AdRect closeButton;
};

class LocalAdNetwork final : public AdNetwork {
public:
    explicit LocalAdNetwork(AdsMode mode = AdsMode::Off, LocalAdNetworkOptions options = {});

    AdsMode GetMode() const { return mode_; }
    // Applies to loads requested from now on.
    void SetMode(AdsMode mode) { mode_ = mode; }
    // The screen in SDK points; the full-screen ad and its close button follow it.
    void SetScreenSize(float width, float height);

    AdsOverlay GetOverlay() const;
    // True when the tap landed on an ad, so the game must not see it: anywhere while a
    // full-screen ad is up (its close button closes it), or on a loaded banner.
    bool HandleTap(float x, float y);

    void Initialize() override;
    void Load(const LoadRequest& request) override;
    bool CanShow(AdId ad) const override;
    void Show(AdId ad) override;
    void Release(AdId ad, AdRelease how) override;
    void Advance(double now) override;

private:
    struct PendingLoad {
        LoadRequest request;
        AdsMode mode;                 // as it was when requested
        std::optional<double> start;  // unknown until the first Advance
    };
    struct Banner {
        AdId id;
        AdRect rect;
    };
    struct FullScreen {
        AdId id;
        std::optional<double> start;
        bool rewarded = false;
    };

    void Answer(const PendingLoad& load);
    AdRect CloseButton() const;
    double SecondsLeft() const;

    AdsMode mode_;
    LocalAdNetworkOptions options_;
    std::optional<double> now_;
    bool initializing_ = false;
    std::vector<PendingLoad> loads_;
    std::vector<AdId> ready_;      // served rewarded ads, not yet shown
    std::vector<Banner> banners_;  // loaded banners, oldest first
    std::optional<FullScreen> shown_;
    int served_ = 0;
};

}  // namespace engine

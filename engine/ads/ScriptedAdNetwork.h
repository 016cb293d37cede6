#pragma once
// An ad network for tests: nothing happens unless the test says so. It records every
// request the SDK makes (initialisation, loads, shows, releases) and answers only when
// told: complete initialisation, succeed / fail / answer a load with nothing, and play a
// served ad's life (opened, impression, paid, clicked, reward, closed, failed to open).
// Answers go through the SDK's queue like any network's, so the game sees them at the
// next MobileAds::Tick.
//
//   ScriptedAdNetwork network;
//   MobileAds ads(network);
//   services.ads = &ads;   // the runtime's Services
//   ... game code loads a rewarded ad ...
//   network.SucceedLoad(network.LastLoad(AdKind::Rewarded).id, "response");
//   ads.Tick(0.0);   // the game's load callback runs here

#include <map>
#include <string>
#include <vector>

#include "engine/ads/AdNetwork.h"

namespace engine {

class ScriptedAdNetwork final : public AdNetwork {
public:
    struct LoadRecord {
        AdId id = 0;  // answer with this
        AdId ad = 0;  // events for the served ad use this (== id for rewarded ads)
        AdKind kind = AdKind::Rewarded;
        std::string adUnitId;
        AdRect placement;  // banners
        bool answered = false;
    };

    // ---- What the SDK asked for

    int InitializeCount() const { return initializeCount_; }
    const std::vector<LoadRecord>& Loads() const { return loads_; }
    int LoadCount(AdKind kind) const;
    std::vector<LoadRecord> PendingLoads() const;
    // The newest load of that kind; asserts there is one.
    const LoadRecord& LastLoad(AdKind kind) const;
    // Ads in the order they were shown (only shows the SDK let through: CanShow held).
    const std::vector<AdId>& Shown() const { return shown_; }
    // Ads destroyed by a call, in order.
    const std::vector<AdId>& Destroyed() const { return destroyed_; }
    // Ads whose owner let go of them without destroying them.
    const std::vector<AdId>& Dropped() const { return dropped_; }
    // Every request as a line, in order: "initialize", "load #1 rewarded UNIT",
    // "load #3 banner UNIT for #2 at 100,0 320x50", "show #1", "destroy #1", "drop #2".
    const std::vector<std::string>& History() const { return history_; }

    // ---- Answers (each reaches the game at the next Tick)

    void CompleteInitialization(std::string description = "scripted ad network");
    // A served rewarded ad can be shown until it is shown once (or SetCanShow says otherwise).
    void SucceedLoad(AdId load, std::string responseInfo = {});
    void FailLoad(AdId load, std::string message, int code = AdErrorCode::kNoFill, std::string responseInfo = {});
    void AnswerLoadWithNothing(AdId load);

    // ---- A served ad's life

    void SetCanShow(AdId ad, bool canShow);
    void Open(AdId ad);
    void RecordImpression(AdId ad);
    void Click(AdId ad);
    void Pay(AdId ad, AdValue value);
    void Earn(AdId ad, Reward reward);
    void Close(AdId ad);
    void FailToOpen(AdId ad, std::string message, int code = AdErrorCode::kInternalError);

    // ---- AdNetwork

    void Initialize() override;
    void Load(const LoadRequest& request) override;
    bool CanShow(AdId ad) const override;
    void Show(AdId ad) override;
    void Release(AdId ad, AdRelease how) override;
    void Advance(double) override {}

private:
    LoadRecord& Answer(AdId load);

    int initializeCount_ = 0;
    std::vector<LoadRecord> loads_;
    std::map<AdId, bool> canShow_;
    std::vector<AdId> shown_;
    std::vector<AdId> destroyed_;
    std::vector<AdId> dropped_;
    std::vector<std::string> history_;
};

}  // namespace engine

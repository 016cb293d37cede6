/*
 * Records what the SDK asks for and posts events only when a test calls for them. Load appends a
 * record, and the answering methods find it by load id, mark it answered and post the result.
 * Whether an ad can be shown lives in a separate map keyed by ad id, which serving, showing and
 * releasing all update. The methods that play out an ad's life just post their event, without
 * checking that the ad was loaded or shown.
 */
#include "engine/ads/ScriptedAdNetwork.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include <fmt/format.h>

namespace engine {

int ScriptedAdNetwork::LoadCount(AdKind kind) const {
    return static_cast<int>(
        std::count_if(loads_.begin(), loads_.end(), [kind](const LoadRecord& load) { return load.kind == kind; }));
}

// Returns copies, so the list stays as it was while the test answers the loads in it.
std::vector<ScriptedAdNetwork::LoadRecord> ScriptedAdNetwork::PendingLoads() const {
    std::vector<LoadRecord> pending;
    std::copy_if(loads_.begin(), loads_.end(), std::back_inserter(pending),
                 [](const LoadRecord& load) { return !load.answered; });
    return pending;
}

// The reference points into loads_, so a later Load may invalidate it; take the id from it before
// the game can ask for more.
const ScriptedAdNetwork::LoadRecord& ScriptedAdNetwork::LastLoad(AdKind kind) const {
    for (auto it = loads_.rbegin(); it != loads_.rend(); ++it)
        if (it->kind == kind) return *it;
    assert(false && "ScriptedAdNetwork::LastLoad: no load of this kind was requested; check Loads() first");
    // Reached only where assert is compiled out; the caller then gets a blank record with id 0.
    static const LoadRecord none;
    return none;
}

void ScriptedAdNetwork::CompleteInitialization(std::string description) {
    assert(initializeCount_ > 0 &&
           "ScriptedAdNetwork::CompleteInitialization: the SDK has not asked to initialise yet");
    Post(AdNetworkEvent::Initialized(std::move(description)));
}

// Every way of answering a load goes through here, which is how a second answer to the same load
// trips the assert.
ScriptedAdNetwork::LoadRecord& ScriptedAdNetwork::Answer(AdId load) {
    auto it = std::find_if(loads_.begin(), loads_.end(), [load](const LoadRecord& r) { return r.id == load; });
    assert(it != loads_.end() && "ScriptedAdNetwork: no load with this id; take ids from Loads() or LastLoad()");
    assert(!it->answered && "ScriptedAdNetwork: this load was answered already");
    it->answered = true;
    return *it;
}

void ScriptedAdNetwork::SucceedLoad(AdId load, std::string responseInfo) {
    LoadRecord& record = Answer(load);
    // Takes effect at once, while the loaded event waits in the queue. Banners get no entry, as
    // they are not shown through Show.
    if (record.kind == AdKind::Rewarded) canShow_[record.ad] = true;
    Post(AdNetworkEvent::Loaded(load, std::move(responseInfo)));
}

void ScriptedAdNetwork::FailLoad(AdId load, std::string message, int code, std::string responseInfo) {
    Answer(load);
    Post(AdNetworkEvent::LoadFailed(load, code, std::move(message), std::move(responseInfo)));
}

void ScriptedAdNetwork::AnswerLoadWithNothing(AdId load) {
    Answer(load);
    Post(AdNetworkEvent::LoadAnsweredWithNothing(load));
}

// Also creates the entry for an ad that has none, so a test can make an ad showable without
// serving it.
void ScriptedAdNetwork::SetCanShow(AdId ad, bool canShow) { canShow_[ad] = canShow; }

void ScriptedAdNetwork::Open(AdId ad) { Post(AdNetworkEvent::Of(AdNetworkEvent::Type::FullScreenOpened, ad)); }
void ScriptedAdNetwork::RecordImpression(AdId ad) {
    Post(AdNetworkEvent::Of(AdNetworkEvent::Type::ImpressionRecorded, ad));
}
void ScriptedAdNetwork::Click(AdId ad) { Post(AdNetworkEvent::Of(AdNetworkEvent::Type::Clicked, ad)); }
void ScriptedAdNetwork::Pay(AdId ad, AdValue value) { Post(AdNetworkEvent::Paid(ad, std::move(value))); }
void ScriptedAdNetwork::Earn(AdId ad, Reward reward) { Post(AdNetworkEvent::Rewarded(ad, std::move(reward))); }
void ScriptedAdNetwork::Close(AdId ad) { Post(AdNetworkEvent::Of(AdNetworkEvent::Type::FullScreenClosed, ad)); }
void ScriptedAdNetwork::FailToOpen(AdId ad, std::string message, int code) {
    Post(AdNetworkEvent::FullScreenFailed(ad, code, std::move(message)));
}

void ScriptedAdNetwork::Initialize() {
    ++initializeCount_;
    history_.push_back("initialize");
}

void ScriptedAdNetwork::Load(const LoadRequest& request) {
    loads_.push_back({request.id, request.ad, request.kind, request.adUnitId, request.placement, false});
    if (request.kind == AdKind::Banner) {
        const AdRect& r = request.placement;
        history_.push_back(fmt::format("load #{} banner {} for #{} at {},{} {}x{}", request.id, request.adUnitId,
                                       request.ad, r.x, r.y, r.width, r.height));
    } else {
        history_.push_back(fmt::format("load #{} rewarded {}", request.id, request.adUnitId));
    }
}

bool ScriptedAdNetwork::CanShow(AdId ad) const {
    // Uses find because the method is const and indexing the map would insert; an ad with no entry
    // counts as not showable.
    auto it = canShow_.find(ad);
    return it != canShow_.end() && it->second;
}

// Posts nothing: the test plays what follows itself, for instance with Open, Earn and Close.
void ScriptedAdNetwork::Show(AdId ad) {
    // Like a real ad, a shown one cannot be shown again.
    canShow_[ad] = false;
    shown_.push_back(ad);
    history_.push_back(fmt::format("show #{}", ad));
}

void ScriptedAdNetwork::Release(AdId ad, AdRelease how) {
    // Leaves loads_ alone, so an unanswered load of a released ad still counts as pending and can
    // still be answered.
    canShow_.erase(ad);
    if (how == AdRelease::Destroyed) {
        destroyed_.push_back(ad);
        history_.push_back(fmt::format("destroy #{}", ad));
    } else {
        dropped_.push_back(ad);
        history_.push_back(fmt::format("drop #{}", ad));
    }
}

}  // namespace engine

#pragma once
// The advertising SDK's plain values: requests, sizes, rectangles, paid values, rewards,
// errors and the response information that comes with a served ad.
//
// Units: ad positions and sizes are in the SDK's points, density-independent units (about
// 160 to the inch, as phone SDKs use), measured from the top-left corner of the screen with
// x to the right and y down. The renderer multiplies them by the screen's density to get
// pixels; input divides by it before handing a tap to an ad network.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/EnumTable.h"

namespace engine {

// Ads, banners and load requests are numbered from one counter per SDK; 0 is never used,
// so it can mean "none".
using AdId = std::uint32_t;

#define ENGINE_AD_KINDS(X) X(Rewarded, "rewarded") X(Banner, "banner")
ENGINE_ENUM_SPELLED(AdKind, int, ENGINE_AD_KINDS)
#undef ENGINE_AD_KINDS
std::string_view AdKindName(AdKind kind);

// Error codes as the mobile SDKs number them, so log lines read the same as on a phone.
namespace AdErrorCode {
inline constexpr int kInternalError = 0;
inline constexpr int kInvalidRequest = 1;
inline constexpr int kNetworkError = 2;
inline constexpr int kNoFill = 3;
// Showing an ad that has already been shown, or is not (yet) ready.
inline constexpr int kAdNotReady = 4;
}  // namespace AdErrorCode

// Targeting options would live here; the game only ever sends default requests.
struct AdRequest {};

struct AdSize {
    int width = 0;
    int height = 0;

    // The standard phone banner, 320 x 50 points.
    static constexpr AdSize Banner() { return {320, 50}; }
    bool operator==(const AdSize&) const = default;
};

// In SDK points (see the top of this file).
struct AdRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Half-open, so two rects side by side never both claim the point on their border.
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const AdRect&) const = default;
};

// What an impression earned: value in micros of the currency (1'000'000 = one unit).
struct AdValue {
    std::int64_t value = 0;
    std::string currencyCode;
};

struct Reward {
    std::string type;
    double amount = 0.0;
};

// What the network said about the ad it served, as text for the log. Empty when it said
// nothing (or nothing was served).
class ResponseInfo {
public:
    ResponseInfo() = default;
    explicit ResponseInfo(std::string text) : text_(std::move(text)) {}

    const std::string& ToString() const { return text_; }
    bool IsEmpty() const { return text_.empty(); }

private:
    std::string text_;
};

class AdError {
public:
    AdError(int code, std::string message) : code_(code), message_(std::move(message)) {}

    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    // "Code: 3, Message: No fill."
    std::string ToString() const;

private:
    int code_;
    std::string message_;
};

class LoadAdError : public AdError {
public:
    LoadAdError(int code, std::string message, ResponseInfo responseInfo = {})
        : AdError(code, std::move(message)), responseInfo_(std::move(responseInfo)) {}

    const ResponseInfo& GetResponseInfo() const { return responseInfo_; }
    // AdError's text, followed by ", Response info: ..." when the network sent any.
    std::string ToString() const;

private:
    ResponseInfo responseInfo_;
};

// Handed to the initialisation callback; a real SDK lists its mediation adapters here, the
// engine's networks describe themselves.
struct InitializationStatus {
    std::string description;
};

}  // namespace engine

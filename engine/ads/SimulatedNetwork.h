#pragma once

#include <map>
#include <optional>

#include "engine/ads/AdTypes.h"

namespace engine {
struct AppOptions;
}

namespace engine::ads {

// The ad network that the SDK talks to: answers after set delays and fills or fails as its
// settings and test hooks say. Settings (AppOptions::settings): "ads-init-delay" and
// "ads-load-delay" (seconds), "ads-banner-refresh" (seconds between banner refreshes, 0: none),
// "no-ads-fill" ("1": every load fails with no fill), "ads-init-fail" ("1": every start fails).
class SimulatedNetwork {
public:
    explicit SimulatedNetwork(const AppOptions& options);

    double initDelay = 0.3;
    double loadDelay = 0.5;
    double bannerRefresh = 30;
    bool noFill = false;
    bool initFails = false;

    // Test hooks: the next `count` answers of that kind fail.
    void FailNextInitialization(int count = 1) { initFailures_ += count; }
    void FailNextLoad(AdFormat format, int count = 1) { loadFailures_[format] += count; }
    void FailNextDisplay(AdFormat format, int count = 1) { displayFailures_[format] += count; }

    // What the SDK asks when an answer is due; a failure hook is used up by its answer.
    std::optional<AdError> InitializationAnswer(const std::string& appKey);
    std::optional<AdError> LoadAnswer(AdFormat format);
    std::optional<AdError> DisplayAnswer(AdFormat format);

    // A new creative for a filled load.
    AdInfo NewAd(AdFormat format, const std::string& adUnitId);

    // How many requests the network has seen, for tests and the log.
    int InitializationRequests() const { return initRequests_; }
    int LoadRequests(AdFormat format) const;

private:
    static bool TakeOne(int& counter);
    int initFailures_ = 0;
    std::map<AdFormat, int> loadFailures_;
    std::map<AdFormat, int> displayFailures_;
    int initRequests_ = 0;
    std::map<AdFormat, int> loadRequests_;
    int creatives_ = 0;
};

}  // namespace engine::ads

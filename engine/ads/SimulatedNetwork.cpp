/*
 * Answers initialisation, load and display requests from settings and failure counters, where an
 * empty optional means success. The delays are only held as values here, so the waiting is up to
 * whoever asks. Initialisation and load requests are counted before the answer is chosen, so
 * failed ones count too.
 */
#include "engine/ads/SimulatedNetwork.h"

#include <fmt/format.h>

#include "engine/core/Application.h"

namespace engine::ads {

SimulatedNetwork::SimulatedNetwork(const AppOptions& options)
    : initDelay(options.SettingNumber("ads-init-delay", 0.3)),
      loadDelay(options.SettingNumber("ads-load-delay", 0.5)),
      bannerRefresh(options.SettingNumber("ads-banner-refresh", 30)),
      noFill(options.SettingFlag("no-ads-fill")),
      initFails(options.SettingFlag("ads-init-fail")) {}

// Uses up one pending failure. After FailNextLoad(format, 2) two load answers fail; the third
// finds 0 and leaves the counter as it is.
bool SimulatedNetwork::TakeOne(int& counter) {
    if (counter <= 0)
        return false;
    --counter;
    return true;
}

std::optional<AdError> SimulatedNetwork::InitializationAnswer(const std::string& appKey) {
    ++initRequests_;
    if (appKey.empty())
        return AdError{AdErrorCode::InvalidRequest, "Empty application key"};
    // The counter comes first in the test, so a pending failure is used up even while initFails is
    // set.
    if (TakeOne(initFailures_) || initFails) {
        return AdError{AdErrorCode::NetworkFailure, "Initialisation failed (simulated)"};
    }
    return std::nullopt;
}

std::optional<AdError> SimulatedNetwork::LoadAnswer(AdFormat format) {
    ++loadRequests_[format];
    if (TakeOne(loadFailures_[format])) {
        return AdError{AdErrorCode::NetworkFailure, "Load failed (simulated)"};
    }
    if (noFill)
        return AdError{AdErrorCode::NoFill, "No fill"};
    return std::nullopt;
}

std::optional<AdError> SimulatedNetwork::DisplayAnswer(AdFormat format) {
    if (TakeOne(displayFailures_[format])) {
        return AdError{AdErrorCode::NetworkFailure, "Display failed (simulated)"};
    }
    return std::nullopt;
}

AdInfo SimulatedNetwork::NewAd(AdFormat format, const std::string& adUnitId) {
    AdInfo info;
    info.adUnitId = adUnitId;
    info.format = format;
    info.creativeId = fmt::format("sim-{}", ++creatives_);
    return info;
}

// Uses find because operator[] would add an entry, which a const method cannot do.
int SimulatedNetwork::LoadRequests(AdFormat format) const {
    auto it = loadRequests_.find(format);
    return it == loadRequests_.end() ? 0 : it->second;
}

}  // namespace engine::ads

/*
 * Turns the SDK's value types into bracketed one-line text.
 */
#include "engine/ads/AdTypes.h"

#include <fmt/format.h>

namespace engine::ads {

std::string ToString(AdFormat format) {
    return format == AdFormat::Banner ? "BANNER" : "INTERSTITIAL";
}

std::string SdkConfiguration::ToString() const {
    return fmt::format("[countryCode: {}, testMode: {}, network: {}]", countryCode, testMode,
                       networkName);
}

std::string AdInfo::ToString() const {
    // The ads:: prefix is needed because the member ToString hides the free function. Revenue
    // keeps six decimals, so 0.0125 prints as 0.012500.
    return fmt::format(
        "[adUnitId: {}, format: {}, network: {}, creativeId: {}, placement: {}, revenue: {:.6f}]",
        adUnitId, ads::ToString(format), networkName, creativeId, placement, revenue);
}

std::string AdError::ToString() const {
    // The code appears as its number: NoFill prints as 204.
    return fmt::format("[code: {}, message: {}]", static_cast<int>(code), message);
}

}  // namespace engine::ads

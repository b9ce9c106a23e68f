/*
 * Holds an ad that can be shown once per load: a successful load sets ready_, Show spends it and
 * sets open_, and Close ends the display. Load results are raised directly, the other events
 * through Post.
 */
#include "engine/ads/InterstitialAd.h"

#include "engine/ads/AdsSdk.h"

namespace engine::ads {

InterstitialAd::InterstitialAd(AdsSdk& sdk, std::string adUnitId, InterstitialConfiguration)
    : AdObject(sdk, std::move(adUnitId), AdFormat::Interstitial) {}

void InterstitialAd::LoadAnswered(const std::optional<AdError>& error) {
    ready_ = !error;
    if (error) {
        OnLoadFailed.Raise(*error);
    } else {
        OnLoaded.Raise(info_);
    }
}

void InterstitialAd::Show(const std::string& placement) {
    // A copy, so that failure events carry the placement while info_ stays unchanged until the ad
    // really opens.
    AdInfo shown = info_;
    shown.placement = placement;
    if (!ready_) {
        Post(OnDisplayFailed, shown, AdError{AdErrorCode::NotReady, "No ad is loaded"});
        return;
    }
    // Returning here leaves ready_ set, so this ad can still be shown after the open one closes.
    if (sdk_.OpenInterstitial()) {
        Post(OnDisplayFailed, shown,
             AdError{AdErrorCode::AlreadyShowing, "Another advert is open"});
        return;
    }
    // A shown ad is spent, whether or not it could be displayed.
    ready_ = false;
    if (auto error = sdk_.Network().DisplayAnswer(AdFormat::Interstitial)) {
        Post(OnDisplayFailed, shown, *error);
        return;
    }
    open_ = true;
    info_ = shown;
    Post(OnDisplayed, info_);
}

bool InterstitialAd::Close() {
    // A second Close returns false and posts no further OnClosed.
    if (!open_)
        return false;
    open_ = false;
    Post(OnClosed, info_);
    return true;
}

void InterstitialAd::Click() {
    if (open_)
        Post(OnClicked, info_);
}

void InterstitialAd::ReviseInfo(double revenue) {
    info_.revenue = revenue;
    Post(OnAdInfoChanged, info_);
}

}  // namespace engine::ads

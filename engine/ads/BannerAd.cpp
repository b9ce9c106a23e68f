/*
 * Keeps a banner's state in two independent flags, shown_ for the wish to be on screen and loaded_
 * for having an ad; it is visible only when both hold. Either Show or a finished load can complete
 * the pair, and ReportDisplayed then asks the network whether the display succeeds.
 */
#include "engine/ads/BannerAd.h"

#include "engine/ads/AdsSdk.h"

namespace engine::ads {

BannerAd::BannerAd(AdsSdk& sdk, std::string adUnitId, BannerConfiguration config)
    : AdObject(sdk, std::move(adUnitId), AdFormat::Banner), config_(config) {}

void BannerAd::LoadAnswered(const std::optional<AdError>& error) {
    if (error) {
        // shown_ is left alone, so a banner that was wanted on screen returns with the next
        // successful load.
        loaded_ = false;
        expanded_ = false;
        OnLoadFailed.Raise(*error);
        return;
    }
    // Taken before loaded_ changes: a refresh of a visible banner raises OnLoaded but does not
    // report a display again.
    const bool wasVisible = IsVisible();
    loaded_ = true;
    if (config_.displayOnLoad)
        shown_ = true;
    OnLoaded.Raise(info_);
    // The loaded handlers may have hidden it already.
    if (!wasVisible && IsVisible())
        ReportDisplayed();
    ScheduleRefresh(generation_);
}

void BannerAd::ScheduleRefresh(long generation) {
    const double every = sdk_.Network().bannerRefresh;
    if (every <= 0)
        return;
    Queue().PostDelayed(every, [self = Handle<BannerAd>(this), generation] {
        // A load started in the meantime has raised generation_, so this older timer ends here
        // without scheduling another.
        if (!self || self->generation_ != generation || self->IsLoading())
            return;
        // A hidden banner is not refreshed; it waits for the next round.
        if (self->IsVisible()) {
            self->Load();
        } else {
            self->ScheduleRefresh(generation);
        }
    });
}

void BannerAd::Show() {
    if (shown_)
        return;
    shown_ = true;
    if (loaded_)
        ReportDisplayed();
}

void BannerAd::ReportDisplayed() {
    if (auto error = sdk_.Network().DisplayAnswer(AdFormat::Banner)) {
        shown_ = false;
        Post(OnDisplayFailed, info_, *error);
        return;
    }
    Post(OnDisplayed, info_);
}

void BannerAd::Hide() {
    shown_ = false;
    expanded_ = false;
}

void BannerAd::Click() {
    if (!IsVisible())
        return;
    Post(OnClicked, info_);
    Post(OnLeftApplication, info_);
}

void BannerAd::Expand() {
    if (!IsVisible() || expanded_)
        return;
    expanded_ = true;
    Post(OnExpanded, info_);
}

void BannerAd::Collapse() {
    if (!expanded_)
        return;
    expanded_ = false;
    Post(OnCollapsed, info_);
}

}  // namespace engine::ads

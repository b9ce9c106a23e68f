#pragma once

#include <string>

#include "engine/ads/AdObject.h"

namespace engine::ads {

// A banner of one ad unit. Once loaded it refreshes itself now and then (each refresh is a
// further loaded event) while it is shown. Made by AdsSdk::CreateBanner.
class BannerAd : public AdObject {
public:
    BannerAd(AdsSdk& sdk, std::string adUnitId, BannerConfiguration config);

    AdEvent<const AdInfo&> OnLoaded;
    AdEvent<const AdError&> OnLoadFailed;
    AdEvent<const AdInfo&> OnDisplayed;
    AdEvent<const AdInfo&, const AdError&> OnDisplayFailed;
    AdEvent<const AdInfo&> OnClicked;
    AdEvent<const AdInfo&> OnCollapsed;
    AdEvent<const AdInfo&> OnLeftApplication;
    AdEvent<const AdInfo&> OnExpanded;

    void Load() { RequestLoad(OnLoadFailed); }
    // Shows the banner, now if it has an ad, else as soon as one loads.
    void Show();
    void Hide();

    bool IsLoaded() const { return loaded_; }
    bool IsShown() const { return shown_; }
    // On screen: shown and holding an ad.
    bool IsVisible() const { return shown_ && loaded_; }
    bool IsExpanded() const { return expanded_; }
    const BannerConfiguration& Configuration() const { return config_; }

    // The player's actions on a visible banner (the screen's clicks, or tests): a click opens
    // the advertiser's page outside the game (clicked, left application); expanding and
    // collapsing the full-size form.
    void Click();
    void Expand();
    void Collapse();

private:
    void LoadAnswered(const std::optional<AdError>& error) override;
    void ScheduleRefresh(long generation);
    void ReportDisplayed();

    BannerConfiguration config_;
    bool loaded_ = false;
    bool shown_ = false;
    bool expanded_ = false;
};

}  // namespace engine::ads

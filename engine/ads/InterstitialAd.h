#pragma once

#include <string>

#include "engine/ads/AdObject.h"

namespace engine::ads {

// A full-screen advert of one ad unit. A loaded ad can be shown once; then it needs a new load.
// While it is open it covers the screen and takes the input, until the player closes it.
// Made by AdsSdk::CreateInterstitial.
class InterstitialAd : public AdObject {
public:
    InterstitialAd(AdsSdk& sdk, std::string adUnitId, InterstitialConfiguration config);

    AdEvent<const AdInfo&> OnLoaded;
    AdEvent<const AdError&> OnLoadFailed;
    AdEvent<const AdInfo&> OnDisplayed;
    AdEvent<const AdInfo&, const AdError&> OnDisplayFailed;
    AdEvent<const AdInfo&> OnClicked;
    AdEvent<const AdInfo&> OnClosed;
    AdEvent<const AdInfo&> OnAdInfoChanged;

    void Load() { RequestLoad(OnLoadFailed); }
    // Opens the loaded ad; without one (or with another advert open) a display failure follows.
    void Show(const std::string& placement = "");

    bool IsReady() const { return ready_; }
    bool IsOpen() const { return open_; }

    // The player's actions on the open ad (its close button and its body, or tests). Close
    // answers whether an open ad was closed.
    bool Close();
    void Click();
    // The network revised what it knows of the ad (e.g. its revenue).
    void ReviseInfo(double revenue);

private:
    void LoadAnswered(const std::optional<AdError>& error) override;

    bool ready_ = false;
    bool open_ = false;
};

}  // namespace engine::ads

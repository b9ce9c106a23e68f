#pragma once

#include <optional>
#include <string>

#include "engine/ads/AdsSdk.h"
#include "engine/core/LiveObject.h"
#include "engine/core/ProcessValue.h"

// Stands between the game and the ads SDK: starts the SDK on the first banner request, owns the
// one bottom banner and the one interstitial of the process, shows the banner on menus and hides
// it during play, and keeps an interstitial loaded for the advert button. Everything it knows
// lives in memory for the life of the process.
class Ads {
public:
    Ads() = delete;

    // Empty until first made; then the one object of each kind for the rest of the process.
    static engine::ProcessValue<engine::Handle<engine::ads::BannerAd>> bannerAd;
    static engine::ProcessValue<engine::Handle<engine::ads::InterstitialAd>> interstitialAd;

    static void Show();
    static void Hide();
    static bool InterstitialLoaded();
    static void InterstitialDisplayed();
    static void ShowInterstitial();

private:
    friend class AdsProbe;  // tests read the flags

    // The ads network's account for this application, from "Settings/ads.json".
    struct Keys {
        std::string appKey;        // 9 lower-case hexadecimal digits
        std::string bannerUnitId;  // 16 lower-case letters and digits
        std::string interstitialUnitId;
    };
    // Read once per process; empty (with an error logged) when missing or malformed.
    static const std::optional<Keys>& AccountKeys();
    static std::optional<Keys> ReadKeys();

    static engine::ProcessValue<bool> initializationCompleted;
    static engine::ProcessValue<bool> initializationOnProgress;
    static engine::ProcessValue<bool> bannerLoaded;
    static engine::ProcessValue<bool> bannerOnProgress;
    static engine::ProcessValue<bool> interstitialLoaded;
    static engine::ProcessValue<bool> interstitialOnProgress;

    static void StartSdk();
    static void LoadBanner();
    static void LoadInterstital();
    static void Write(const std::string& text);

    static void SdkInitializationCompletedEvent(const engine::ads::SdkConfiguration& config);
    static void SdkInitializationFailedEvent(const engine::ads::AdError& error);
    static void BannerOnAdLoadedEvent(const engine::ads::AdInfo& info);
    static void BannerOnAdLoadFailedEvent(const engine::ads::AdError& error);
    static void BannerOnAdClickedEvent(const engine::ads::AdInfo& info);
    static void BannerOnAdDisplayedEvent(const engine::ads::AdInfo& info);
    static void BannerOnAdDisplayFailedEvent(const engine::ads::AdInfo& info,
                                             const engine::ads::AdError& error);
    static void BannerOnAdCollapsedEvent(const engine::ads::AdInfo& info);
    static void BannerOnAdLeftApplicationEvent(const engine::ads::AdInfo& info);
    static void BannerOnAdExpandedEvent(const engine::ads::AdInfo& info);
    static void InterstitialOnAdLoadedEvent(const engine::ads::AdInfo& info);
    static void InterstitialOnAdLoadFailedEvent(const engine::ads::AdError& error);
    static void InterstitialOnAdDisplayedEvent(const engine::ads::AdInfo& info);
    static void InterstitialOnAdDisplayFailedEvent(const engine::ads::AdInfo& info,
                                                   const engine::ads::AdError& error);
    static void InterstitialOnAdClickedEvent(const engine::ads::AdInfo& info);
    static void InterstitialOnAdClosedEvent(const engine::ads::AdInfo& info);
    static void InterstitialOnAdInfoChangedEvent(const engine::ads::AdInfo& info);
};

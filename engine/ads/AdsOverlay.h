#pragma once

#include "engine/core/Application.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {
class TextLabel;
}

namespace engine::ads {

class AdsSdk;
class BannerAd;

// Puts the SDK's adverts on screen as UI objects kept across scene loads, on canvases above
// every canvas of the game: the visible banner at the bottom (or top) centre, and the open
// interstitial over the whole screen with a clearly marked test advert and a close button. The
// interstitial's canvas captures the input, so nothing below it can be pressed while it is
// open. The objects are made when first needed and follow the SDK's state after every frame's
// scripts, before the frame is drawn.
class AdsOverlay : public FrameSystem {
public:
    explicit AdsOverlay(AdsSdk& sdk);
    ~AdsOverlay() override;

    void AfterUpdate() override;

    static constexpr int kBannerSortOrder = 30000;
    static constexpr int kInterstitialSortOrder = 30001;
    // Canvas units on the 1080-unit-wide reference screen: three per density-independent pixel.
    static constexpr float kUnitsPerDp = 3;
    static constexpr Color kBannerColour{0.93f, 0.93f, 0.9f, 1};
    static constexpr const char* kBannerName = "AdsBanner";
    static constexpr const char* kInterstitialName = "AdsInterstitial";
    static constexpr const char* kInterstitialBodyName = "AdsInterstitialBody";
    static constexpr const char* kCloseButtonName = "AdsInterstitialClose";

private:
    void ShowBanner(BannerAd* banner);
    void ShowInterstitial(bool open);
    SceneObject& MakeCanvas(const char* name, int sortOrder, bool capturesInput);

    AdsSdk& sdk_;
    Handle<SceneObject> banner_;
    Handle<SceneObject> bannerBox_;
    Handle<TextLabel> bannerLabel_;
    Handle<BannerAd> shownBanner_;
    Handle<SceneObject> interstitial_;
    Handle<TextLabel> interstitialLabel_;
};

}  // namespace engine::ads

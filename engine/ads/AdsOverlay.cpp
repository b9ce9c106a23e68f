/*
 * Mirrors the SDK's advert state into scene objects once a frame. AfterUpdate asks the SDK what is
 * visible or open and passes it to ShowBanner and ShowInterstitial, which build their canvas on
 * first need and afterwards only switch it on or off and update its text. Input travels the other
 * way: the buttons call the ad objects, whose changed state reaches the screen at the next
 * AfterUpdate.
 */
#include "engine/ads/AdsOverlay.h"

#include "engine/ads/AdsSdk.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace engine::ads {

namespace {

RectTransform& Place(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size,
                     Vec2 position = {0, 0}) {
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

// Zero size beyond the anchors makes the label fill exactly the part of the parent between them.
// Rich text is off, so the text is shown literally even if it contains angle brackets.
TextLabel& Label(SceneObject& parent, const char* name, std::string text, float size, Color color,
                 Vec2 anchorMin, Vec2 anchorMax) {
    SceneObject& o = parent.CreateChild(name);
    Place(o, anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0});
    auto& label = o.AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = color;
    label.richText = false;
    return label;
}

}  // namespace

AdsOverlay::AdsOverlay(AdsSdk& sdk) : sdk_(sdk) {
    sdk_.App().AddSystem(this);
}

AdsOverlay::~AdsOverlay() {
    // The application was given a bare pointer to this object, so it must be withdrawn before the
    // object dies.
    sdk_.App().RemoveSystem(this);
}

void AdsOverlay::AfterUpdate() {
    // Only one banner is drawn. When several are visible, the one created first wins, since the
    // SDK lists them in creation order.
    const auto banners = sdk_.VisibleBanners();
    ShowBanner(banners.empty() ? nullptr : banners.front());
    ShowInterstitial(sdk_.OpenInterstitial() != nullptr);
}

SceneObject& AdsOverlay::MakeCanvas(const char* name, int sortOrder, bool capturesInput) {
    SceneObject& root = sdk_.App().Scenes().Active().CreateObject(name);
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    canvas.capturesInput = capturesInput;
    // The root is created in whichever scene is active now, and would go with that scene without
    // this call.
    root.KeepAcrossLoads();
    return root;
}

void AdsOverlay::ShowBanner(BannerAd* banner) {
    if (!banner) {
        if (banner_)
            banner_->SetActive(false);
        return;
    }
    if (!banner_) {
        SceneObject& root = MakeCanvas(kBannerName, kBannerSortOrder, false);
        SceneObject& box = root.CreateChild("AdsBannerBox");
        // 320 x 50 at three units each gives a box of 960 x 150 canvas units, placed at the bottom
        // centre until the configuration is read below.
        Place(box, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
              {BannerConfiguration::kStandardWidth * kUnitsPerDp,
               BannerConfiguration::kStandardHeight * kUnitsPerDp});
        box.AddComponent<Image>().color = kBannerColour;
        // The listener looks up shownBanner_ when pressed, not when built, so this one button
        // serves whichever banner is current.
        box.AddComponent<Button>().onClick.AddListener([this] {
            if (shownBanner_)
                shownBanner_->Click();
        });
        bannerLabel_ = Handle<TextLabel>(
            &Label(box, "AdsBannerLabel", "", 40, Color{0.2f, 0.2f, 0.2f, 1}, {0, 0}, {1, 1}));
        banner_ = Handle<SceneObject>(&root);
        bannerBox_ = Handle<SceneObject>(&box);
    }
    banner_->SetActive(true);
    // The position is applied only when a different banner takes over, while the text below is
    // rewritten each frame because a refresh brings a new creativeId.
    if (shownBanner_.Get() != banner) {
        shownBanner_ = Handle<BannerAd>(banner);
        // Top or bottom centre, as the banner's configuration asks.
        const bool top = banner->Configuration().position == BannerPosition::TopCentre;
        auto* rect = bannerBox_->GetComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0.5f, top ? 0.f : 1.f};
    }
    if (bannerLabel_)
        bannerLabel_->text = "TEST AD  " + banner->Info().creativeId;
}

void AdsOverlay::ShowInterstitial(bool open) {
    if (!open) {
        if (interstitial_)
            interstitial_->SetActive(false);
        return;
    }
    // An empty handle means that the canvas has not been built yet or that its root has since been
    // destroyed; either way it is built here.
    if (!interstitial_) {
        SceneObject& root = MakeCanvas(kInterstitialName, kInterstitialSortOrder, true);
        SceneObject& body = root.CreateChild(kInterstitialBodyName);
        Place(body, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        body.AddComponent<Image>().color = Color{0.08f, 0.1f, 0.16f, 1};
        body.AddComponent<Button>().onClick.AddListener([this] {
            if (auto* ad = sdk_.OpenInterstitial())
                ad->Click();
        });
        Label(body, "AdsInterstitialTitle", "TEST ADVERT", 110, Color{1, 0.8f, 0.1f, 1},
              {0.05f, 0.35f}, {0.95f, 0.5f});
        interstitialLabel_ = Handle<TextLabel>(&Label(
            body, "AdsInterstitialText", "", 44, Color::White(), {0.05f, 0.5f}, {0.95f, 0.62f}));

        SceneObject& close = root.CreateChild(kCloseButtonName);
        // Anchored and pivoted at the top right corner, then moved 30 units left and 30 down,
        // since y grows downwards.
        Place(close, {1, 0}, {1, 0}, {1, 0}, {150, 150}, {-30, 30});
        close.AddComponent<Image>().color = Color{0.85f, 0.85f, 0.85f, 1};
        close.AddComponent<Button>().onClick.AddListener([this] {
            if (auto* ad = sdk_.OpenInterstitial())
                ad->Close();
        });
        Label(close, "AdsInterstitialCloseLabel", "X", 80, Color::Black(), {0, 0}, {1, 1});
        interstitial_ = Handle<SceneObject>(&root);
    }
    interstitial_->SetActive(true);
    if (auto* ad = sdk_.OpenInterstitial(); ad && interstitialLabel_) {
        interstitialLabel_->text = "Simulated ad network - " + ad->Info().creativeId;
    }
}

}  // namespace engine::ads

/*
 * Owns the ad objects and runs the start of the SDK, which passes from idle to initializing_ and
 * then to initialized_, or back to idle when the network refuses. The ad objects reach the queue
 * and the network through it, and the overlay asks it each frame which ads to draw.
 */
#include "engine/ads/AdsSdk.h"

#include "engine/core/Log.h"

namespace engine::ads {

// The overlay's constructor already calls App(), which works because app_ is declared, and so set,
// before overlay_.
AdsSdk::AdsSdk(Application& app)
    : app_(app), network_(app.Options()), overlay_(std::make_unique<AdsOverlay>(*this)) {}

AdsSdk::~AdsSdk() = default;

AdsSdk& AdsSdk::Current() {
    return Application::Current().Get<AdsSdk>();
}

void AdsSdk::Initialize(const std::string& appKey, std::optional<std::string> userId) {
    ++initializeCalls_;
    if (initialized_) {
        // Already running: the caller still hears that it is.
        app_.Queue().Post([this] { OnInitialized.Raise(SdkConfiguration{}); });
        return;
    }
    // The running start keeps the key and user id of the call that began it; those of this call
    // are dropped.
    if (initializing_)
        return;
    initializing_ = true;
    userId_ = std::move(userId);
    app_.Queue().PostDelayed(network_.initDelay, [this, appKey] { FinishInitialization(appKey); });
}

void AdsSdk::FinishInitialization(std::string appKey) {
    // Cleared before the events are raised, so a failure handler can call Initialize again
    // straight away.
    initializing_ = false;
    if (auto error = network_.InitializationAnswer(appKey)) {
        Log::Warning("ads: the network refused to start: " + error->message);
        OnInitializationFailed.Raise(*error);
        return;
    }
    initialized_ = true;
    OnInitialized.Raise(SdkConfiguration{});
}

Handle<BannerAd> AdsSdk::CreateBanner(const std::string& adUnitId, BannerConfiguration config) {
    // The vector holds pointers, so the banner stays at its address when the vector grows and
    // earlier handles remain good.
    banners_.push_back(std::make_unique<BannerAd>(*this, adUnitId, config));
    return Handle<BannerAd>(banners_.back().get());
}

Handle<InterstitialAd> AdsSdk::CreateInterstitial(const std::string& adUnitId,
                                                  InterstitialConfiguration config) {
    interstitials_.push_back(std::make_unique<InterstitialAd>(*this, adUnitId, config));
    return Handle<InterstitialAd>(interstitials_.back().get());
}

std::vector<BannerAd*> AdsSdk::VisibleBanners() const {
    std::vector<BannerAd*> out;
    for (auto& b : banners_) {
        if (b->IsVisible())
            out.push_back(b.get());
    }
    return out;
}

InterstitialAd* AdsSdk::OpenInterstitial() const {
    for (auto& i : interstitials_) {
        if (i->IsOpen())
            return i.get();
    }
    return nullptr;
}

}  // namespace engine::ads

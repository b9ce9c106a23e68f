#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdTypes.h"
#include "engine/ads/AdsOverlay.h"
#include "engine/ads/BannerAd.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/ads/SimulatedNetwork.h"
#include "engine/core/Application.h"
#include "engine/core/LiveObject.h"

namespace engine::ads {

// The ads mediation SDK of one process: its initialisation, the ad objects made through it and
// the network it talks to. Every event is delivered on the main thread from the main-thread
// queue, never inside the call that caused it.
class AdsSdk : public Module {
public:
    explicit AdsSdk(Application& app);
    ~AdsSdk() override;

    // The SDK of the current application.
    static AdsSdk& Current();

    AdEvent<const SdkConfiguration&> OnInitialized;
    AdEvent<const AdError&> OnInitializationFailed;

    // Starts the SDK; its answer comes as one of the two events. A request while a start is
    // running is folded into that start; one after a success answers success again.
    void Initialize(const std::string& appKey, std::optional<std::string> userId = std::nullopt);
    bool IsInitialized() const { return initialized_; }
    bool IsInitializing() const { return initializing_; }
    const std::optional<std::string>& UserId() const { return userId_; }
    int InitializeCalls() const { return initializeCalls_; }

    // Ad objects live as long as the SDK; the handles empty when it goes.
    Handle<BannerAd> CreateBanner(const std::string& adUnitId, BannerConfiguration config);
    Handle<InterstitialAd> CreateInterstitial(const std::string& adUnitId,
                                              InterstitialConfiguration config = {});
    std::size_t BannerCount() const { return banners_.size(); }
    std::size_t InterstitialCount() const { return interstitials_.size(); }

    // What the screen shows: the banners being shown, the interstitial that is open.
    std::vector<BannerAd*> VisibleBanners() const;
    InterstitialAd* OpenInterstitial() const;

    SimulatedNetwork& Network() { return network_; }
    Application& App() const { return app_; }

private:
    void FinishInitialization(std::string appKey);

    Application& app_;
    SimulatedNetwork network_;
    bool initialized_ = false;
    bool initializing_ = false;
    int initializeCalls_ = 0;
    std::optional<std::string> userId_;
    std::vector<std::unique_ptr<BannerAd>> banners_;
    std::vector<std::unique_ptr<InterstitialAd>> interstitials_;
    std::unique_ptr<AdsOverlay> overlay_;  // last: it goes first
};

}  // namespace engine::ads

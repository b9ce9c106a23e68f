/*
 * Leads the ads SDK from start-up to loaded adverts by means of process-wide flags. StartSdk needs
 * valid account keys; when the SDK reports success, the handler loads both the banner and the
 * interstitial, and their own handlers then set the loaded flags. Show and ShowInterstitial read
 * the flags and take the next step that is due, so calling them early or repeatedly is fine. A
 * failure only clears flags, which leaves the retry to a later call.
 */
#include "Ads.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "GameScript.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using engine::ads::AdError;
using engine::ads::AdInfo;
using engine::ads::AdsSdk;
using engine::ads::SdkConfiguration;

engine::ProcessValue<engine::Handle<engine::ads::BannerAd>> Ads::bannerAd;
engine::ProcessValue<engine::Handle<engine::ads::InterstitialAd>> Ads::interstitialAd;
// The flags work in pairs. An OnProgress flag is set just before its request and cleared by either
// the success or the failure handler, so one that is never cleared would block further attempts of
// that kind.
engine::ProcessValue<bool> Ads::initializationCompleted{false};
engine::ProcessValue<bool> Ads::initializationOnProgress{false};
engine::ProcessValue<bool> Ads::bannerLoaded{false};
engine::ProcessValue<bool> Ads::bannerOnProgress{false};
engine::ProcessValue<bool> Ads::interstitialLoaded{false};
engine::ProcessValue<bool> Ads::interstitialOnProgress{false};

// ---- the account's keys -----------------------------------------------------------------------

std::optional<Ads::Keys> Ads::ReadKeys() {
    const auto path = engine::Application::Current().Options().assetsRoot / "Settings" / "ads.json";
    const auto fail = [&](const std::string& why) -> std::optional<Keys> {
        engine::Log::Error("Ads: " + path.string() + " " + why + "; no adverts in this run");
        return std::nullopt;
    };
    std::ifstream in(path);
    if (!in)
        return fail("cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, broken text parses to a discarded value. That is not an
    // object, so the check below reports it together with valid JSON of another kind.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object())
        return fail("is not a JSON object");

    // Both patterns are anchored, so a stray space or one character too many is refused. For the
    // first, "12345678" is too short and "12345678G" has a wrong character.
    static const std::regex hexKey("^[0-9a-f]{9}$");
    static const std::regex unitId("^[0-9a-z]{16}$");
    Keys keys;
    const std::pair<const char*, std::pair<std::string*, const std::regex*>> fields[] = {
        {"appKey", {&keys.appKey, &hexKey}},
        {"bannerUnitId", {&keys.bannerUnitId, &unitId}},
        {"interstitialUnitId", {&keys.interstitialUnitId, &unitId}},
    };
    for (const auto& [name, target] : fields) {
        const auto it = json.find(name);
        // The type is tested before get, which would throw on a number or a null.
        if (it == json.end() || !it->is_string())
            return fail(fmt::format("has no text \"{}\"", name));
        *target.first = it->get<std::string>();
        if (!std::regex_match(*target.first, *target.second)) {
            return fail(fmt::format("has a malformed \"{}\"", name));
        }
    }
    return keys;
}

const std::optional<Ads::Keys>& Ads::AccountKeys() {
    // The outer optional tells whether reading was tried, the inner one whether it worked. A
    // failed read is thus kept as well: the file is not opened again and the error is logged once.
    static engine::ProcessValue<std::optional<std::optional<Keys>>> cache;
    auto& cached = cache.Get();
    if (!cached)
        cached = ReadKeys();
    return *cached;
}

// ---- operations ---------------------------------------------------------------------------------

void Ads::Write(const std::string& text) {
    engine::Log::Info("[AdsSdk] " + text);
}

// Without keys it returns before the progress flag is set, so later requests come back here and
// end quietly on the stored result.
void Ads::StartSdk() {
    const auto& keys = AccountKeys();
    if (!keys)
        return;  // logged when the keys were read
    // Set before Initialize, so that a handler called during that call clears the flag after it
    // was set and not before.
    initializationOnProgress = true;
    auto& sdk = AdsSdk::Current();
    // The SDK keeps each handler once, so repeating this after a failed start adds nothing.
    sdk.OnInitialized.Subscribe(&SdkInitializationCompletedEvent);
    sdk.OnInitializationFailed.Subscribe(&SdkInitializationFailedEvent);
    sdk.Initialize(keys->appKey, std::nullopt);
}

// While the SDK is starting, or a banner is loading, nothing is done here: the completion handler
// requests the banner, and BannerOnAdLoadedEvent decides whether it shows.
void Ads::Show() {
    if (bannerLoaded) {
        if (auto& banner = bannerAd.Get())
            banner->Show();
    } else if (initializationCompleted) {
        if (!bannerOnProgress)
            LoadBanner();
    } else if (!initializationOnProgress) {
        StartSdk();
    }
}

// Does not cancel a load under way. When that load finishes, BannerOnAdLoadedEvent looks at the
// scene and at menuMode instead of remembering this call.
void Ads::Hide() {
    if (auto& banner = bannerAd.Get())
        banner->Hide();
}

bool Ads::InterstitialLoaded() {
    return interstitialLoaded;
}

// The code that shows the advert must call this, because the display and close handlers leave the
// flag alone. It then stays false until the next interstitial has loaded.
void Ads::InterstitialDisplayed() {
    interstitialLoaded = false;
}

// With nothing loaded, a call only starts a load and shows no advert; it does not show one later
// by itself.
void Ads::ShowInterstitial() {
    if (interstitialLoaded) {
        if (auto& interstitial = interstitialAd.Get())
            interstitial->Show();
    } else {
        LoadInterstital();
    }
}

// Needs a started SDK. Both callers reach it only after initializationCompleted is set, which
// takes a StartSdk that found the keys, so AccountKeys is dereferenced here without a test.
void Ads::LoadBanner() {
    bannerOnProgress = true;
    auto& banner = bannerAd.Get();
    // The handlers are subscribed only when the object is made. A load after a failure reuses both
    // the object and its subscriptions.
    if (!banner) {
        engine::ads::BannerConfiguration config;
        config.size = engine::ads::BannerSize::Standard;
        config.position = engine::ads::BannerPosition::BottomCentre;
        config.displayOnLoad = true;
        banner = AdsSdk::Current().CreateBanner(AccountKeys()->bannerUnitId, config);
        banner->OnLoaded.Subscribe(&BannerOnAdLoadedEvent);
        banner->OnLoadFailed.Subscribe(&BannerOnAdLoadFailedEvent);
        banner->OnDisplayed.Subscribe(&BannerOnAdDisplayedEvent);
        banner->OnDisplayFailed.Subscribe(&BannerOnAdDisplayFailedEvent);
        banner->OnClicked.Subscribe(&BannerOnAdClickedEvent);
        banner->OnCollapsed.Subscribe(&BannerOnAdCollapsedEvent);
        banner->OnLeftApplication.Subscribe(&BannerOnAdLeftApplicationEvent);
        banner->OnExpanded.Subscribe(&BannerOnAdExpandedEvent);
    }
    banner->Load();
}

// A request made before the SDK is ready is not queued. It starts the SDK if need be, and the
// completion handler then asks for the interstitial anyway.
void Ads::LoadInterstital() {
    if (!initializationCompleted) {
        if (!initializationOnProgress)
            StartSdk();
        return;
    }
    // One load at a time: a second request during a load is dropped, and the first one's handler
    // reports for both.
    if (interstitialOnProgress)
        return;
    interstitialOnProgress = true;
    auto& interstitial = interstitialAd.Get();
    if (!interstitial) {
        interstitial = AdsSdk::Current().CreateInterstitial(AccountKeys()->interstitialUnitId);
        interstitial->OnLoaded.Subscribe(&InterstitialOnAdLoadedEvent);
        interstitial->OnLoadFailed.Subscribe(&InterstitialOnAdLoadFailedEvent);
        interstitial->OnDisplayed.Subscribe(&InterstitialOnAdDisplayedEvent);
        interstitial->OnDisplayFailed.Subscribe(&InterstitialOnAdDisplayFailedEvent);
        interstitial->OnClicked.Subscribe(&InterstitialOnAdClickedEvent);
        interstitial->OnClosed.Subscribe(&InterstitialOnAdClosedEvent);
        interstitial->OnAdInfoChanged.Subscribe(&InterstitialOnAdInfoChangedEvent);
    }
    interstitial->Load();
}

// ---- handlers -----------------------------------------------------------------------------------

void Ads::SdkInitializationCompletedEvent(const SdkConfiguration& config) {
    Write("Received SdkInitializationCompletedEvent with Config: " + config.ToString());
    // Both flags change before the loads below. With initializationCompleted still false,
    // LoadInterstital would return without loading anything.
    initializationCompleted = true;
    initializationOnProgress = false;
    LoadBanner();
    LoadInterstital();
}

// Clearing the progress flag lets the next Show or ShowInterstitial start the SDK again; no retry
// is made here.
void Ads::SdkInitializationFailedEvent(const AdError& error) {
    Write("Received SdkInitializationFailedEvent with Error: " + error.ToString());
    initializationCompleted = false;
    initializationOnProgress = false;
}

void Ads::BannerOnAdLoadedEvent(const AdInfo& info) {
    Write("Received BannerOnAdLoadedEvent With AdInfo: " + info.ToString());
    bannerLoaded = true;
    bannerOnProgress = false;
    auto& banner = bannerAd.Get();
    if (!banner)
        return;
    // During play the banner stays out of the way, also when Hide ran before it existed.
    const bool playing = engine::Application::Current().Scenes().ActiveName() == "GameScene" &&
                         !GameScript::menuMode;
    // In "GameScene" with menuMode false the banner is hidden; with an end or break menu open
    // there, or in another scene, it shows.
    if (playing) {
        banner->Hide();
    } else {
        banner->Show();
    }
}

// With both flags down, the next Show call loads again.
void Ads::BannerOnAdLoadFailedEvent(const AdError& error) {
    Write("Received BannerOnAdLoadFailedEvent With Error: " + error.ToString());
    bannerLoaded = false;
    bannerOnProgress = false;
}

// This handler and the other banner handlers below only write to the log; the banner flags change
// in the two load handlers and LoadBanner.
void Ads::BannerOnAdClickedEvent(const AdInfo& info) {
    Write("Received BannerOnAdClickedEvent With AdInfo: " + info.ToString());
}

void Ads::BannerOnAdDisplayedEvent(const AdInfo& info) {
    Write("Received BannerOnAdDisplayedEvent With AdInfo: " + info.ToString());
}

void Ads::BannerOnAdDisplayFailedEvent(const AdInfo& info, const AdError& error) {
    Write("Received BannerOnAdDisplayFailedEvent With AdInfo: " + info.ToString() +
          " and Error: " + error.ToString());
}

void Ads::BannerOnAdCollapsedEvent(const AdInfo& info) {
    Write("Received BannerOnAdCollapsedEvent With AdInfo: " + info.ToString());
}

void Ads::BannerOnAdLeftApplicationEvent(const AdInfo& info) {
    Write("Received BannerOnAdLeftApplicationEvent With AdInfo: " + info.ToString());
}

void Ads::BannerOnAdExpandedEvent(const AdInfo& info) {
    Write("Received BannerOnAdExpandedEvent With AdInfo: " + info.ToString());
}

void Ads::InterstitialOnAdLoadedEvent(const AdInfo& info) {
    Write("Received InterstitialOnAdLoadedEvent With AdInfo: " + info.ToString());
    interstitialLoaded = true;
    interstitialOnProgress = false;
}

// Leaves the interstitial object in place, so that a later LoadInterstital passes the progress
// check and loads into the same object.
void Ads::InterstitialOnAdLoadFailedEvent(const AdError& error) {
    Write("Received InterstitialOnAdLoadFailedEvent With Error: " + error.ToString());
    interstitialLoaded = false;
    interstitialOnProgress = false;
}

void Ads::InterstitialOnAdDisplayedEvent(const AdInfo& info) {
    Write("Received InterstitialOnAdDisplayedEvent With AdInfo: " + info.ToString());
}

void Ads::InterstitialOnAdDisplayFailedEvent(const AdInfo& info, const AdError& error) {
    Write("Received InterstitialOnAdDisplayFailedEvent With AdInfo: " + info.ToString() +
          " and Error: " + error.ToString());
}

void Ads::InterstitialOnAdClickedEvent(const AdInfo& info) {
    Write("Received InterstitialOnAdClickedEvent With AdInfo: " + info.ToString());
}

// Closing one advert requests the next, whose load sets interstitialLoaded again and so lets the
// advert button return.
void Ads::InterstitialOnAdClosedEvent(const AdInfo& info) {
    Write("Received InterstitialOnAdClosedEvent With AdInfo: " + info.ToString());
    LoadInterstital();
}

void Ads::InterstitialOnAdInfoChangedEvent(const AdInfo& info) {
    Write("Received InterstitialOnAdInfoChangedEvent With AdInfo: " + info.ToString());
}

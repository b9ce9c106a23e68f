#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace engine::ads {

enum class AdFormat { Banner, Interstitial };
std::string ToString(AdFormat format);

// What the network answers once the SDK has started.
struct SdkConfiguration {
    std::string countryCode = "ZZ";
    bool testMode = true;
    std::string networkName = "simulated";
    std::string ToString() const;
};

// The ad that an event is about.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Banner;
    std::string networkName = "simulated";
    std::string creativeId;
    std::string placement;
    double revenue = 0;
    std::string ToString() const;
};

// Why an initialisation, a load or a display did not happen.
enum class AdErrorCode {
    NoFill = 204,
    InvalidRequest = 400,
    NotInitialised = 409,
    AlreadyShowing = 423,
    NotReady = 425,
    NetworkFailure = 503,
};

struct AdError {
    AdErrorCode code = AdErrorCode::NetworkFailure;
    std::string message;
    std::string ToString() const;
};

enum class BannerSize { Standard };  // 320 x 50
enum class BannerPosition { BottomCentre, TopCentre };

struct BannerConfiguration {
    BannerSize size = BannerSize::Standard;
    BannerPosition position = BannerPosition::BottomCentre;
    bool displayOnLoad = true;
    static constexpr int kStandardWidth = 320;
    static constexpr int kStandardHeight = 50;
};

struct InterstitialConfiguration {};

// Handlers of one SDK event, called in the order they were subscribed. A handler is a plain
// function (a free function or a static member function), so "the same handler" is the same
// address: subscribing one that is already there leaves the list as it was.
template <class... Args>
class AdEvent {
public:
    using Handler = void (*)(Args...);

    void Subscribe(Handler handler) {
        if (handler && !IsSubscribed(handler))
            handlers_.push_back(handler);
    }
    void Unsubscribe(Handler handler) { std::erase(handlers_, handler); }
    bool IsSubscribed(Handler handler) const {
        return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
    }
    std::size_t Count() const { return handlers_.size(); }

    // Called by the SDK from the main-thread queue only.
    void Raise(Args... args) const {
        // A copy: a handler may subscribe or unsubscribe while the event runs.
        const auto handlers = handlers_;
        for (Handler h : handlers)
            h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace engine::ads

#pragma once

#include <optional>
#include <string>

#include "engine/ads/AdDelivery.h"
#include "engine/ads/AdTypes.h"
#include "engine/core/LiveObject.h"

namespace engine::ads {

class AdsSdk;

// What a banner and an interstitial share: their ad unit, the ad they hold and the road of a
// load to the network and back.
class AdObject : public LiveObject {
public:
    ~AdObject() override;

    const std::string& AdUnitId() const { return adUnitId_; }
    const AdInfo& Info() const { return info_; }
    bool IsLoading() const { return loading_; }

protected:
    AdObject(AdsSdk& sdk, std::string adUnitId, AdFormat format);

    // Asks the network for an ad unless a load is running (it answers for this one too).
    // Before the SDK has started, `failed` is raised with NotInitialised instead.
    void RequestLoad(const AdEvent<const AdError&>& failed);
    // The network's answer to the running load: an error, or none with info_ the new ad.
    virtual void LoadAnswered(const std::optional<AdError>& error) = 0;

    // Raises `event` from the main-thread queue, in the next frame.
    template <class... A>
    void Post(const AdEvent<A...>& event, std::remove_cvref_t<A>... payload) {
        Deliver(Queue(), 0, *this, event, std::move(payload)...);
    }
    MainThreadQueue& Queue() const;

    AdsSdk& sdk_;
    AdInfo info_;
    long generation_ = 0;  // one per load; timers of an older load do nothing

private:
    void FinishLoad(long generation);

    std::string adUnitId_;
    AdFormat format_;
    bool loading_ = false;
};

}  // namespace engine::ads

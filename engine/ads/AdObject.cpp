/*
 * Carries a load from request to answer: RequestLoad queues a timer for the network's delay,
 * FinishLoad fetches the answer when it fires, and the derived class reacts in LoadAnswered.
 */
#include "engine/ads/AdObject.h"

#include "engine/ads/AdsSdk.h"

namespace engine::ads {

AdObject::AdObject(AdsSdk& sdk, std::string adUnitId, AdFormat format)
    : sdk_(sdk), adUnitId_(std::move(adUnitId)), format_(format) {
    info_.adUnitId = adUnitId_;
    info_.format = format_;
}

AdObject::~AdObject() = default;

MainThreadQueue& AdObject::Queue() const {
    return sdk_.App().Queue();
}

void AdObject::RequestLoad(const AdEvent<const AdError&>& failed) {
    if (loading_)
        return;
    if (!sdk_.IsInitialized()) {
        Post(failed, AdError{AdErrorCode::NotInitialised, "The SDK has not been initialised"});
        return;
    }
    loading_ = true;
    const long generation = ++generation_;
    Queue().PostDelayed(sdk_.Network().loadDelay, [self = Handle<AdObject>(this), generation] {
        if (self)
            self->FinishLoad(generation);
    });
}

void AdObject::FinishLoad(long generation) {
    if (generation != generation_)
        return;
    // Cleared before LoadAnswered runs, so a handler raised from there can start the next load at
    // once. On an error info_ still describes the previous ad.
    loading_ = false;
    auto error = sdk_.Network().LoadAnswer(format_);
    if (!error)
        info_ = sdk_.Network().NewAd(format_, adUnitId_);
    LoadAnswered(error);
}

}  // namespace engine::ads

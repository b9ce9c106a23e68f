#pragma once

#include "engine/core/Application.h"

namespace testing_support {

// A quick simulated ads network for tests: the SDK starts 0.1 s after it is asked, loads answer
// 0.2 s after theirs, and the banner does not refresh itself unless a test sets it to.
inline engine::AppOptions QuickAds(engine::AppOptions o) {
    o.settings["ads-init-delay"] = "0.1";
    o.settings["ads-load-delay"] = "0.2";
    o.settings["ads-banner-refresh"] = "0";
    return o;
}

}  // namespace testing_support

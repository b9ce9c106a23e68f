#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Window.h"

namespace testing_support {

// Tests that draw need an X display (the test script starts a virtual one). On CI a missing
// display is a failure; elsewhere the test is skipped.
inline bool CiRun() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

}  // namespace testing_support

#define REQUIRE_DISPLAY()                                                                \
    do {                                                                                 \
        if (!engine::DisplayAvailable()) {                                               \
            if (testing_support::CiRun())                                                \
                FAIL() << "no X display on CI";                                          \
            GTEST_SKIP() << "no X display (run the tests through scripts/run-tests.sh)"; \
        }                                                                                \
    } while (0)

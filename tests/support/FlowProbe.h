#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Application.h"

namespace engine {
class SceneObject;
}

namespace testing_support {

// Every object named "Music", in the active scene and among the kept ones.
std::vector<engine::SceneObject*> MusicObjects(engine::Application& app);

// How many banners the ads SDK shows right now.
std::size_t VisibleBanners(engine::Application& app);

// The resident set of this process in bytes, from /proc/self/statm, once the allocator has
// handed back the free pages it holds.
std::size_t ResidentBytes();
// How many file descriptors this process holds open, from /proc/self/fd.
std::size_t OpenFileDescriptors();

// AddressSanitizer keeps freed memory in quarantine, so the resident set says little there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace testing_support

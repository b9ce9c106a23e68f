#pragma once

#include <array>
#include <string>

#include "engine/core/Random.h"

// The user names the first-run screen proposes: one adjective and one film-character or
// film-fan word, each with a capital initial, joined without a separator ("CharismaticNeo").
// No uniqueness check: the same name may come twice, or be someone else's.
class UserNameGenerator {
public:
    static constexpr std::size_t kAdjectiveCount = 94;
    static constexpr std::size_t kNameCount = 87;
    static const std::array<const char*, kAdjectiveCount> Adjectives;
    // Three words stand in it twice, so they come up twice as often.
    static const std::array<const char*, kNameCount> Names;

    // Two draws from `random`, the adjective's index first, then the name's.
    static std::string Generate(engine::Random& random);
};

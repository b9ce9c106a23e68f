/*
 * Converts leaderboard entries to and from JSON, lenient about missing fields but strict about
 * whole numbers, which pass through IntField.
 */
#include "engine/services/ServiceTypes.h"

#include <cstdint>
#include <limits>

#include "engine/core/Task.h"

namespace engine {

void to_json(nlohmann::json& j, const LeaderboardEntry& e) {
    j = {{"playerId", e.playerId}, {"playerName", e.playerName},
         {"rank", e.rank},         {"score", e.score},
         {"tier", e.tier},         {"updatedTime", e.updatedTime}};
}

void from_json(const nlohmann::json& j, LeaderboardEntry& e) {
    e.playerId = j.value("playerId", "");
    e.playerName = j.value("playerName", "");
    // A plain conversion to int would cut 1.5 down to 1; IntField throws instead.
    e.rank = j.contains("rank") ? IntField(j, "rank") : 0;
    e.score = j.value("score", 0.0);
    e.tier = j.value("tier", "");
    e.updatedTime = j.value("updatedTime", "");
}

int IntField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    bool fits = false;
    int value = 0;
    // Tested first because unsigned values also count as integers, and one above the signed 64-bit
    // range would wrap in the other branch. A value of 2147483648 is one too many for int, and 1.5
    // enters neither branch.
    if (it != object.end() && it->is_number_unsigned()) {
        const auto n = it->get<std::uint64_t>();
        fits = n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        value = fits ? static_cast<int>(n) : 0;
    } else if (it != object.end() && it->is_number_integer()) {
        const auto n = it->get<std::int64_t>();
        fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
        value = fits ? static_cast<int>(n) : 0;
    }
    if (!fits) {
        throw ServiceError(std::string("The services server's answer is unreadable: \"") + key +
                           "\" is not a whole number within range");
    }
    return value;
}

}  // namespace engine

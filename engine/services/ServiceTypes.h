#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

enum class ServicesState { Uninitialized, Initializing, Initialized };

// What the game hands to the services' start-up. A constructor, not an aggregate: GCC 12
// destroys a braced aggregate temporary twice when it is built inside a co_await expression.
struct InitializationOptions {
    InitializationOptions() = default;
    InitializationOptions(std::string environment) : environmentName(std::move(environment)) {}
    std::string environmentName = "production";
};

// One player's place on one leaderboard, as the leaderboards service answers it.
struct LeaderboardEntry {
    std::string playerId;
    std::string playerName;  // the name the game gave, then "#" and the service's four digits
    int rank = 0;            // 0 for the first place
    double score = 0;
    std::string tier;         // unused by the boards configured today; kept for the wire form
    std::string updatedTime;  // UTC, "yyyy-MM-ddTHH:mm:ss.fffZ"
};
void to_json(nlohmann::json& j, const LeaderboardEntry& e);
// Throws ServiceError on a rank that is not a whole number within int's range.
void from_json(const nlohmann::json& j, LeaderboardEntry& e);

// `object[key]` as an int; throws ServiceError when it is missing, not a whole number (1.5,
// 1e300) or beyond int's range, so that a server's odd number is an unreadable answer, never a
// truncated or undefined one.
int IntField(const nlohmann::json& object, const char* key);

// Options of a page request. An unset offset means the top of the board; an unset limit takes
// the service's default page size.
struct GetScoresOptions {
    std::optional<int> offset;
    std::optional<int> limit;
};

// A page of a board: the page's entries and the board's total number of entries. The list is
// optional because a remote service may answer a page without one.
struct LeaderboardScoresPage {
    int offset = 0;
    int limit = 0;
    int total = 0;
    std::optional<std::vector<LeaderboardEntry>> results;
};

// Options of a request for the entries around the signed-in player: up to `rangeLimit`
// entries above the player and as many below (unset: the service's default).
struct GetPlayerRangeOptions {
    std::optional<int> rangeLimit;
};

struct LeaderboardScores {
    std::optional<std::vector<LeaderboardEntry>> results;
};

}  // namespace engine

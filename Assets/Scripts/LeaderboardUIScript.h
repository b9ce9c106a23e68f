#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/services/ServiceTypes.h"

// The leaderboard screen's script, and the one way the game talks to the leaderboards
// service. The static operations keep no state and never fail: every failure is logged and
// answered with the failure result (no entry, an empty list, a count without a value).
class LeaderboardUIScript : public engine::Script {
public:
    static constexpr const char* TopLeaderboardId = "leaderboard_all_time";
    static constexpr const char* TodayTopLeaderboardId = "leaderboard_day";

    using Entry = engine::LeaderboardEntry;

    // Sends the stored best for board `id` (the all-time best for TopLeaderboardId, today's
    // best for any other board); a best below 1 is not sent.
    static engine::Task<std::optional<Entry>> AddPlayerScore(std::string id);
    // The top `limit` entries. A page without a list gives a missing list.
    static engine::Task<std::optional<std::vector<Entry>>> GetScores(std::string id, int limit);
    // The entries around the signed-in player, up to `limit` above and below.
    static engine::Task<std::optional<std::vector<Entry>>> GetScoresWithPlayer(std::string id,
                                                                               int limit);
    // The board's number of entries.
    static engine::Task<std::optional<int>> GetTotalPlayers(std::string leaderboardId);
};

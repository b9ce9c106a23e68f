#pragma once

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/UtcClock.h"
#include "engine/services/ServiceTypes.h"
#include "engine/services/ServicesStore.h"

namespace engine {

// A leaderboard as the back end is configured with it.
struct BoardConfig {
    std::string id;
    bool resetDaily = false;  // starts empty at every UTC midnight
};

// Reads a board list such as [{"id": "weekly_best", "resetDaily": false}]; throws
// std::invalid_argument with the reason when the text is not such a list.
std::vector<BoardConfig> ParseBoardConfig(const std::string& json);
// The boards this back end serves unless the settings say otherwise.
const std::string& DefaultBoardConfig();

// The services' server side, run in the process: it answers synchronously, throws
// ServiceError for what a real server refuses, and keeps its data in a ServicesStore.
// The Services module puts latency, failures and the main thread around it.
class LocalBackend {
public:
    LocalBackend(const std::filesystem::path& file, std::vector<BoardConfig> boards,
                 const UtcClock& clock);

    ServicesStore& Store() { return store_; }

    // Authentication.
    std::optional<ServicesStore::Player> RestoreSession();
    // Signs the session's player in again, or makes a new anonymous player.
    ServicesStore::Player SignInAnonymously();
    void SignOut();
    // Keeps `name` as given plus "#" and the player's four digits; answers the full name.
    std::string SetPlayerName(const std::string& playerId, const std::string& name);
    static constexpr std::size_t kMaxNameLength = 50;  // characters, not bytes

    // Leaderboards.
    LeaderboardEntry AddPlayerScore(const std::string& board, const std::string& playerId,
                                    double score);
    LeaderboardScoresPage GetScores(const std::string& board, const GetScoresOptions& options);
    LeaderboardScores GetPlayerRange(const std::string& board, const std::string& playerId,
                                     const GetPlayerRangeOptions& options);
    // Whether the board's ranks can be answered without waiting (see ServicesStore); an
    // unknown board counts as ready, for the call itself to refuse.
    bool RanksReady(const std::string& board);
    static constexpr int kDefaultPageSize = 10;
    static constexpr int kMaxPageSize = 1000;
    static constexpr int kDefaultRangeLimit = 5;
    static constexpr int kMaxRangeLimit = 50;

    // Cloud functions: "CountUser" hands out increasing player numbers.
    nlohmann::json CallEndpoint(const std::string& name, const std::string& playerId);

    // The period key of a board at the clock's current time ("" or "yyyy-MM-dd").
    std::string PeriodOf(const std::string& board);

private:
    const BoardConfig& Board(const std::string& id) const;
    std::string RandomText(const char* alphabet, int length);

    ServicesStore store_;
    std::vector<BoardConfig> boards_;
    const UtcClock& clock_;
    std::map<std::string, std::string> clearedPeriod_;  // daily boards: the period kept
    std::mt19937 random_;
};

}  // namespace engine

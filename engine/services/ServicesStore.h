#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ServiceTypes.h"

namespace engine {

// The local back end's data: players, the signed-in session, leaderboard entries and counters,
// in one SQLite file of their own. Every statement is prepared once and bound with parameters,
// so names and identifiers from outside are stored exactly as given and never become SQL.
// A board's entries are kept per period ("" for boards that never reset, the UTC date for
// daily boards); ranks follow score high to low, then the earlier submission.
class ServicesStore {
public:
    explicit ServicesStore(const std::filesystem::path& file);
    ~ServicesStore();
    ServicesStore(const ServicesStore&) = delete;
    ServicesStore& operator=(const ServicesStore&) = delete;

    struct Player {
        std::string id;
        std::string name;  // full service name, tag included
        std::string tag;   // the four digits the service adds to every name
    };

    // Runs `work` in one transaction (bulk loads, such as filling a board for a benchmark).
    void InTransaction(const std::function<void()>& work);

    void CreatePlayer(const Player& player);
    std::optional<Player> FindPlayer(const std::string& id);
    void SetPlayerName(const std::string& id, const std::string& fullName);

    std::optional<std::string> SessionPlayer();
    void SetSessionPlayer(const std::string& id);
    void ClearSession();

    // Keeps the player's best: a score not above the stored one changes nothing. Answers the
    // player's entry as it stands afterwards.
    LeaderboardEntry AddScore(const std::string& board, const std::string& period,
                              const std::string& playerId, double score,
                              const std::string& updatedTime);
    // The same without answering the entry (bulk loads); answers whether the best changed.
    bool PutScore(const std::string& board, const std::string& period, const std::string& playerId,
                  double score, const std::string& updatedTime);
    std::optional<LeaderboardEntry> PlayerEntry(const std::string& board, const std::string& period,
                                                const std::string& playerId);
    std::vector<LeaderboardEntry> Page(const std::string& board, const std::string& period,
                                       int offset, int limit);
    // The player's entry with up to `limit` entries above and below it, in board order.
    std::vector<LeaderboardEntry> Around(const std::string& board, const std::string& period,
                                         const LeaderboardEntry& player, int limit);
    int Total(const std::string& board, const std::string& period);
    // Drops a board's entries of every period before `current`. Periods are dates as
    // "yyyy-MM-dd", which sort as text; later ones stay, so a clock set back loses nothing.
    void DropPeriodsBefore(const std::string& board, const std::string& current);

    // Adds one to a named counter and answers its new value (1 the first time).
    long long NextCount(const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Database.h"

namespace cinecube_server {

struct Player {
    long long pk = 0;  // the database's key; never leaves the server
    std::string id;    // the public identifier
    std::string name;  // full name, "#" and the four digits included
};

struct Entry {
    std::string playerId;
    std::string playerName;
    long long rank = 0;
    double score = 0;
    std::string updatedTime;
};

// The services' data in PostgreSQL. Every statement is prepared and bound with parameters.
// Sessions are kept as the SHA-256 of their token, so the table never holds a usable token.
class Store {
public:
    explicit Store(Connection& c) : c_(c) {}

    // Makes a player with a fresh session for `token`.
    Player CreatePlayer(const std::string& id, const std::string& name, const std::string& token);
    std::optional<Player> PlayerOfToken(const std::string& token);
    void EndSession(const std::string& token);
    // The player's four digits.
    std::string TagOf(long long pk);
    void SetName(long long pk, const std::string& fullName);

    // Makes sure the board exists; answers its key.
    int Board(const std::string& name, bool resetDaily);

    // Keeps the best of the player's scores; answers the entry as it stands afterwards.
    Entry Submit(int board, int period, const Player& player, double score, const std::string& now);
    long long Total(int board, int period);
    std::vector<Entry> Page(int board, int period, long long offset, int limit);
    std::optional<Entry> EntryOf(int board, int period, const Player& player);
    // The player's entry with up to `limit` entries either side, in board order.
    std::vector<Entry> Around(int board, int period, const Entry& player, int limit);

    // The player's number from the named counter: the first call hands out the next one,
    // later calls answer the same.
    long long Claim(const std::string& counter, const Player& player);

private:
    Connection& c_;
};

}  // namespace cinecube_server

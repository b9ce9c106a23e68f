#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/services/ServiceTypes.h"
#include "engine/services/ServicesStore.h"

namespace httplib {
class Client;
}

namespace engine {

// The services server's API (/v1, see docs/SERVER.md) as blocking calls with time-outs. Used
// from one thread at a time: RemoteBackend's worker. Every failure (no answer, a refusal, an
// answer it cannot read) throws ServiceError with a message the game can log. The session's
// token is kept in `sessionFile` (readable by its owner only), so a restart signs the same
// player in again.
class RemoteClient {
public:
    using Player = ServicesStore::Player;

    RemoteClient(std::string url, std::filesystem::path sessionFile, double timeoutSeconds);
    ~RemoteClient();
    RemoteClient(const RemoteClient&) = delete;
    RemoteClient& operator=(const RemoteClient&) = delete;

    // Checks that the server answers and finds the stored session's player, if it still has one.
    std::optional<Player> Connect();
    // The stored session's player again, or a new anonymous player.
    Player SignInAnonymously();
    void SignOut();
    // Answers the player as the server now holds them.
    Player SetPlayerName(const std::string& name);

    LeaderboardEntry AddPlayerScore(const std::string& board, double score);
    LeaderboardScoresPage GetScores(const std::string& board, const GetScoresOptions& options);
    LeaderboardScores GetPlayerRange(const std::string& board,
                                     const GetPlayerRangeOptions& options);
    nlohmann::json CallEndpoint(const std::string& name);

    // Breaks off a request in flight (from any thread), so a shutdown need not wait for it.
    void Abort();

private:
    enum class Method { Get, Post, Put, Delete };
    // Sends one request and answers the reply's JSON; throws ServiceError on any failure.
    nlohmann::json Call(Method method, const std::string& path, const nlohmann::json* body,
                        bool withToken = true);
    // Breaks off the request in flight once its deadline passes, however the server spaces
    // its bytes (the library's own time-out is per read, headers included).
    void Watch();
    std::optional<Player> StoredPlayer();
    void StoreToken(const std::string& token);

    // Longer answers are broken off: no answer of the API comes near it.
    static constexpr std::size_t kMaxReplyBytes = 1 << 20;

    std::string url_;
    std::filesystem::path sessionFile_;
    std::chrono::steady_clock::duration timeout_;
    std::unique_ptr<httplib::Client> http_;
    std::string token_;
    bool tokenLoaded_ = false;

    std::mutex watchMutex_;
    std::condition_variable watchWake_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool overdue_ = false;
    bool watchStop_ = false;
    std::thread watchdog_;  // last: started once the rest is set up
};

}  // namespace engine

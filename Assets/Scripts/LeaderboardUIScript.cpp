#include "LeaderboardUIScript.h"

#include <nlohmann/json.hpp>

#include "UtilsValues.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/Services.h"

namespace {

engine::LeaderboardsService& Leaderboards() {
    return engine::Application::Current().Get<engine::Services>().Leaderboards();
}

void LogFailure(const char* operation, const std::exception& e) {
    engine::Log::Info(std::string("CatchError in ") + operation + ": " + e.what());
}

}  // namespace

engine::Task<std::optional<LeaderboardUIScript::Entry>> LeaderboardUIScript::AddPlayerScore(
    std::string id) {
    try {
        const int best =
            id == TopLeaderboardId ? UtilsValues::GetHighScore() : UtilsValues::GetHighScoreDay();
        if (best < 1)
            co_return std::nullopt;
        Entry entry = co_await Leaderboards().AddPlayerScore(id, static_cast<double>(best));
        engine::Log::Info("AddPlayerScore: " + nlohmann::json(entry).dump());
        co_return entry;
    } catch (const std::exception& e) {
        LogFailure("AddPlayerScore", e);
    }
    co_return std::nullopt;
}

engine::Task<std::optional<std::vector<LeaderboardUIScript::Entry>>> LeaderboardUIScript::GetScores(
    std::string id, int limit) {
    try {
        engine::GetScoresOptions options;
        options.limit = limit;
        auto page = co_await Leaderboards().GetScores(id, options);
        co_return std::move(page.results);
    } catch (const std::exception& e) {
        LogFailure("GetScores", e);
    }
    co_return std::vector<Entry>{};
}

engine::Task<std::optional<std::vector<LeaderboardUIScript::Entry>>>
LeaderboardUIScript::GetScoresWithPlayer(std::string id, int limit) {
    try {
        engine::GetPlayerRangeOptions options;
        options.rangeLimit = limit;
        auto scores = co_await Leaderboards().GetPlayerRange(id, options);
        co_return std::move(scores.results);
    } catch (const std::exception& e) {
        LogFailure("GetScoresWithPlayer", e);
    }
    co_return std::vector<Entry>{};
}

engine::Task<std::optional<int>> LeaderboardUIScript::GetTotalPlayers(std::string leaderboardId) {
    try {
        engine::GetScoresOptions options;
        options.limit = 1;
        auto page = co_await Leaderboards().GetScores(leaderboardId, options);
        co_return page.total;
    } catch (const std::exception& e) {
        LogFailure("GetTotalPlayers", e);
    }
    co_return std::nullopt;
}

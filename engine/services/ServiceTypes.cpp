#include "engine/services/ServiceTypes.h"

namespace engine {

void to_json(nlohmann::json& j, const LeaderboardEntry& e) {
    j = {{"playerId", e.playerId}, {"playerName", e.playerName},
         {"rank", e.rank},         {"score", e.score},
         {"tier", e.tier},         {"updatedTime", e.updatedTime}};
}

void from_json(const nlohmann::json& j, LeaderboardEntry& e) {
    e.playerId = j.value("playerId", "");
    e.playerName = j.value("playerName", "");
    e.rank = j.value("rank", 0);
    e.score = j.value("score", 0.0);
    e.tier = j.value("tier", "");
    e.updatedTime = j.value("updatedTime", "");
}

}  // namespace engine

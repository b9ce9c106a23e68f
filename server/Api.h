#pragma once

#include <httplib.h>

#include <map>
#include <string>
#include <vector>

#include "Database.h"
#include "Util.h"

namespace cinecube_server {

struct BoardConfig {
    std::string id;
    bool resetDaily = false;
};
// Reads [{"id": "...", "resetDaily": true|false}, ...]; throws std::invalid_argument.
std::vector<BoardConfig> ParseBoards(const std::string& json);

struct ApiOptions {
    std::vector<BoardConfig> boards;
    bool testClock = false;  // PUT /test/clock sets the clock
};

// The HTTP API (/v1/...) on top of the store; see docs/SERVER.md.
class Api {
public:
    Api(Pool& pool, ApiOptions options);
    void Install(httplib::Server& server);

    static constexpr std::size_t kMaxNameLength = 50;  // characters
    static constexpr double kMaxScore = 1e9;
    static constexpr int kDefaultPageSize = 10, kMaxPageSize = 1000;
    static constexpr int kDefaultRangeLimit = 5, kMaxRangeLimit = 50;

private:
    struct Board {
        int key = 0;
        bool resetDaily = false;
    };
    const Board& FindBoard(const std::string& id) const;
    int PeriodOf(const Board& board) const;

    Pool& pool_;
    ApiOptions options_;
    std::map<std::string, Board> boards_;
    Clock clock_;
};

}  // namespace cinecube_server

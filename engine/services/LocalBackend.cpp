/*
 * Serves accounts, leaderboards and one counting endpoint from a local store instead of a remote
 * service. Leaderboard calls first turn the board id into a period, which rejects unknown boards
 * and clears out past days, and then query the store with that board and period. Requests that
 * cannot be met are reported by throwing ServiceError, whereas a bad board list throws
 * std::invalid_argument. The session kept in the store is what lets a later sign-in find the same
 * player again.
 */
#include "engine/services/LocalBackend.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "engine/core/Task.h"

namespace engine {

namespace {

// Counts code points by skipping UTF-8 continuation bytes, whose top two bits are 10. "é" stored
// as 0xC3 0xA9 counts once, because 0xA9 & 0xC0 is 0x80. A separate combining accent counts as a
// character of its own.
std::size_t Utf8Length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string FormatTime(UtcClock::TimePoint t) {
    using namespace std::chrono;
    // The remainder keeps only the part below a second: 61,234 ms after the epoch gives 234, and
    // the clock fields read 00:01:01. Before the epoch the remainder can be negative, and it is
    // then printed as 000.
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000;
    const auto secs = floor<seconds>(t);
    const auto day = floor<days>(secs);
    const hh_mm_ss<seconds> hms{secs - day};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02d.%03dZ", UtcClock::FormatDate(t).c_str(),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()), static_cast<int>(ms < 0 ? 0 : ms));
    return buf;
}

}  // namespace

const std::string& DefaultBoardConfig() {
    static const std::string config = R"([{"id": "leaderboard_all_time", "resetDaily": false},)"
                                      R"( {"id": "leaderboard_day", "resetDaily": true}])";
    return config;
}

// Parsing does not throw on bad syntax; the discarded value is not an array, so it ends in the
// same error as JSON of another kind. One bad entry rejects the whole list. Without "resetDaily" a
// board keeps its scores from day to day.
std::vector<BoardConfig> ParseBoardConfig(const std::string& json) {
    const auto list = nlohmann::json::parse(json, nullptr, false);
    if (!list.is_array())
        throw std::invalid_argument("the board list is not a JSON array");
    std::vector<BoardConfig> boards;
    for (const auto& item : list) {
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string() ||
            item["id"].get<std::string>().empty()) {
            throw std::invalid_argument("every board needs a non-empty text \"id\"");
        }
        BoardConfig board{item["id"].get<std::string>(), false};
        if (item.contains("resetDaily")) {
            if (!item["resetDaily"].is_boolean()) {
                throw std::invalid_argument("\"resetDaily\" of " + board.id + " is not true/false");
            }
            board.resetDaily = item["resetDaily"].get<bool>();
        }
        boards.push_back(std::move(board));
    }
    return boards;
}

LocalBackend::LocalBackend(const std::filesystem::path& file, std::vector<BoardConfig> boards,
                           const UtcClock& clock)
    : store_(file), boards_(std::move(boards)), clock_(clock), random_(std::random_device{}()) {}

// The alphabet must not be empty: the distribution includes both ends, and size() - 1 would wrap
// round for a size of 0.
std::string LocalBackend::RandomText(const char* alphabet, int length) {
    const std::string letters(alphabet);
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string text;
    for (int i = 0; i < length; ++i)
        text += letters[pick(random_)];
    return text;
}

// Gives nothing both when no session is stored and when the stored id no longer matches a player.
std::optional<ServicesStore::Player> LocalBackend::RestoreSession() {
    const auto id = store_.SessionPlayer();
    return id ? store_.FindPlayer(*id) : std::nullopt;
}

// Signing in again returns the player of the stored session; a new one is made only when
// RestoreSession finds none. With the tag 0427 the new player is called "Player#0427".
ServicesStore::Player LocalBackend::SignInAnonymously() {
    if (auto player = RestoreSession())
        return *player;
    ServicesStore::Player player;
    player.id = RandomText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 28);
    player.tag = RandomText("0123456789", 4);
    player.name = "Player#" + player.tag;
    // Both writes belong in one transaction, so that a failure between them cannot leave a player
    // without its session.
    store_.InTransaction([&] {
        store_.CreatePlayer(player);
        store_.SetSessionPlayer(player.id);
    });
    return player;
}

void LocalBackend::SignOut() {
    store_.ClearSession();
}

std::string LocalBackend::SetPlayerName(const std::string& playerId, const std::string& name) {
    if (name.empty())
        throw ServiceError("Invalid player name: the name is empty");
    // The limit applies to the name as typed, counted in characters rather than bytes and without
    // the tag.
    if (Utf8Length(name) > kMaxNameLength) {
        throw ServiceError("Invalid player name: longer than " + std::to_string(kMaxNameLength) +
                           " characters");
    }
    auto player = store_.FindPlayer(playerId);
    if (!player)
        throw ServiceError("Unknown player: " + playerId);
    // The tag stays the same through renames: a player tagged 0427 who picks "Ann" becomes
    // "Ann#0427".
    const std::string full = name + "#" + player->tag;
    store_.SetPlayerName(playerId, full);
    return full;
}

// The reference points into boards_, so it holds only while that list is unchanged. If an id is
// listed twice, the first entry counts.
const BoardConfig& LocalBackend::Board(const std::string& id) const {
    for (const auto& board : boards_) {
        if (board.id == id)
            return board;
    }
    throw ServiceError("Leaderboard not found: \"" + id + "\"");
}

// Boards that do not reset use the empty string as their one lasting period. Daily boards use
// today's date, so yesterday's scores drop out of view as soon as the date changes.
std::string LocalBackend::PeriodOf(const std::string& id) {
    const BoardConfig& board = Board(id);
    if (!board.resetDaily)
        return "";
    std::string today = clock_.Today();
    // A new day (or the first use in this run) clears the days before it; days after it stay,
    // as the clock may have been set back.
    auto [it, fresh] = clearedPeriod_.try_emplace(board.id, today);
    // try_emplace leaves an existing entry alone, so `it->second` is still the day last cleared
    // for this board. Further calls on the same day find it equal to today and skip the delete.
    if (fresh || it->second != today) {
        store_.DropPeriodsBefore(board.id, today);
        it->second = today;
    }
    return today;
}

LeaderboardEntry LocalBackend::AddPlayerScore(const std::string& board, const std::string& playerId,
                                              double score) {
    // Resolving the period first means that an unknown board throws before a score is written.
    const std::string period = PeriodOf(board);
    return store_.AddScore(board, period, playerId, score, FormatTime(clock_.Now()));
}

LeaderboardScoresPage LocalBackend::GetScores(const std::string& board,
                                              const GetScoresOptions& options) {
    const std::string period = PeriodOf(board);
    LeaderboardScoresPage page;
    // Options left unset fall back to offset 0 and the default page size, and then pass through
    // the same range checks as given values.
    page.offset = options.offset.value_or(0);
    page.limit = options.limit.value_or(kDefaultPageSize);
    if (page.offset < 0)
        throw ServiceError("Page offset must not be negative");
    if (page.limit < 1 || page.limit > kMaxPageSize) {
        throw ServiceError("Page size must be from 1 to " + std::to_string(kMaxPageSize) +
                           ", got " + std::to_string(page.limit));
    }
    // The total covers the whole period, not just this page, so a caller can work out how many
    // pages there are.
    page.total = store_.Total(board, period);
    page.results = store_.Page(board, period, page.offset, page.limit);
    return page;
}

LeaderboardScores LocalBackend::GetPlayerRange(const std::string& board,
                                               const std::string& playerId,
                                               const GetPlayerRangeOptions& options) {
    const std::string period = PeriodOf(board);
    const int limit = options.rangeLimit.value_or(kDefaultRangeLimit);
    if (limit < 0 || limit > kMaxRangeLimit) {
        throw ServiceError("Range limit must be from 0 to " + std::to_string(kMaxRangeLimit) +
                           ", got " + std::to_string(limit));
    }
    // The range is built around the player's own entry, so a player without a score in the current
    // period gets an error, not an empty list. On a daily board this includes players who last
    // scored yesterday.
    auto entry = store_.PlayerEntry(board, period, playerId);
    if (!entry)
        throw ServiceError("The player has no entry on leaderboard \"" + board + "\"");
    return LeaderboardScores{store_.Around(board, period, *entry, limit)};
}

nlohmann::json LocalBackend::CallEndpoint(const std::string& name, const std::string& /*player*/) {
    // The count is sent as text, so 7 arrives as "7". The player id is ignored: all players share
    // one counter.
    if (name == "CountUser") {
        const long long n = store_.NextCount("CountUser");
        return {{"success", true}, {"count", std::to_string(n)}, {"message", ""}};
    }
    throw ServiceError("Cloud function not found: \"" + name + "\"");
}

}  // namespace engine

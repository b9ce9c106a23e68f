/*
 * Answers the JSON requests for players, sessions, leaderboards and a counting function.
 * Constructing the Api resolves the configured boards to store keys; Install then registers routes
 * that look them up. Routes that use the database go through one wrapper, which lends the handler
 * a connection and a store and turns what it throws into an error answer. Handlers therefore check
 * their input, throw a Refusal at the first problem, and write only after the checks. Boards that
 * reset daily are split into periods by the day number of the Api's clock.
 */
#include "Api.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "Store.h"

namespace cinecube_server {

namespace {

using nlohmann::json;

// A refusal: the request changes nothing and gets `status` with the reason.
struct Refusal {
    // The HTTP status, sent as it is. The type has no std::exception base, so the route wrapper
    // needs a catch clause of its own for it.
    int status;
    std::string reason;
};

// Submitting, paging and around-me all answer with this shape, so a renamed key changes all three.
json EntryJson(const Entry& e) {
    return {{"playerId", e.playerId},
            {"playerName", e.playerName},
            {"rank", e.rank},
            {"score", e.score},
            {"tier", ""},
            {"updatedTime", e.updatedTime}};
}

json EntriesJson(const std::vector<Entry>& entries) {
    // Made an array explicitly so that an empty list is sent as []; a default json value would be
    // sent as null.
    json list = json::array();
    for (const auto& e : entries)
        list.push_back(EntryJson(e));
    return list;
}

json PlayerJson(const Player& p) {
    return {{"id", p.id}, {"name", p.name}};
}

json Body(const httplib::Request& req) {
    // The false turns parse exceptions off: broken JSON comes back as a discarded value and gets a
    // 400 here, where an exception would end as a 500.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object())
        throw Refusal{400, "The request body is not a JSON object"};
    return body;
}

// Sign-in draws its tokens from these digits and this length, and BearerToken checks against the
// same two. Changing either can make tokens that players already hold fail as malformed.
constexpr const char* kTokenDigits = "0123456789abcdef";
constexpr std::size_t kTokenLength = 64;

// The token in the form sign-in issues it; anything else is refused before the database sees it.
std::string BearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    // The <= also refuses a header that has nothing after the prefix. The comparison is case
    // sensitive, so "bearer" counts as no token.
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        throw Refusal{401, "Not signed in: the request has no session token"};
    std::string token = header.substr(prefix.size());
    if (token.size() != kTokenLength ||
        token.find_first_not_of(kTokenDigits) != std::string::npos) {
        throw Refusal{401, "Not signed in: the session token is malformed"};
    }
    return token;
}

// A whole number from the query, or `fallback` when the parameter is missing.
long long IntParam(const httplib::Request& req, const char* name, long long fallback) {
    if (!req.has_param(name))
        return fallback;
    const std::string text = req.get_param_value(name);
    long long value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be used up: "10x" stops at the x and is refused, as are an empty value
    // and a number too large for long long. "-5" does parse, so callers check the range
    // themselves.
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw Refusal{400, std::string("The parameter ") + name + " is not a whole number"};
    return value;
}

void Reply(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // A reason may quote request text that is not UTF-8: replace it rather than throw.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

}  // namespace

// Throws std::invalid_argument at the first bad item, so no partial list is returned. Text that is
// not JSON fails the same array test, and an empty array gives no boards. Repeated ids are kept
// here; in the Api's map the later one replaces the earlier.
std::vector<BoardConfig> ParseBoards(const std::string& text) {
    const json list = json::parse(text, nullptr, false);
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
            if (!item["resetDaily"].is_boolean())
                throw std::invalid_argument("\"resetDaily\" of " + board.id + " is not true/false");
            board.resetDaily = item["resetDaily"].get<bool>();
        }
        boards.push_back(std::move(board));
    }
    return boards;
}

// The body reads options_ because the parameter has been moved from by then. Nothing is caught
// here, so a database failure leaves the constructor as an exception and no Api exists.
Api::Api(Pool& pool, ApiOptions options) : pool_(pool), options_(std::move(options)) {
    auto c = pool_.Take();
    Store store(*c);
    for (const auto& b : options_.boards)
        boards_[b.id] = Board{store.Board(b.id, b.resetDaily), b.resetDaily};
}

// Throws a 404 refusal for an unknown id, so callers use the result without a check. It refers
// into boards_, not to a copy.
const Api::Board& Api::FindBoard(const std::string& id) const {
    auto it = boards_.find(id);
    if (it == boards_.end())
        throw Refusal{404, "Leaderboard not found: \"" + id + "\""};
    return it->second;
}

// Reads the clock at every call, so a handler that makes several queries for one answer should
// call it once and keep the result. Boards without a daily reset stay in period 0.
int Api::PeriodOf(const Board& board) const {
    return board.resetDaily ? DayNumber(clock_.Now()) : 0;
}

// The registered handlers keep `this`, so the Api has to outlive the serving of requests.
void Api::Install(httplib::Server& server) {
    // Every route: the handler runs with a connection and its store; refusals and failures
    // become the answer's status and reason.
    using Handler = std::function<void(const httplib::Request&, httplib::Response&, Store&)>;
    auto route = [this](Handler handler) {
        // Captures the handler by copy, since the parameter is gone by the time a request arrives.
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            try {
                // Taken inside the try, so a failure to get a connection is answered like one in
                // the handler. Declared before the store built on it, so it is destroyed after it.
                auto c = pool_.Take();
                Store store(*c);
                handler(req, res, store);
            } catch (const Refusal& r) {
                Reply(res, r.status, {{"error", r.reason}});
            } catch (const DatabaseError& e) {
                // The exception's text goes to the log, while the client gets a fixed sentence.
                LogLine("error", req.method + " " + req.path + ": " + e.what());
                Reply(res, 503, {{"error", "The services' database is unavailable"}});
            } catch (const std::exception& e) {
                LogLine("error", req.method + " " + req.path + ": " + e.what());
                Reply(res, 500, {{"error", "The server failed to answer"}});
            }
        };
    };
    // The player of the request's token; refused when there is none.
    auto signedIn = [](const httplib::Request& req, Store& store) {
        // BearerToken throws its own refusal for a missing or malformed token, so only well-formed
        // tokens reach the store.
        auto player = store.PlayerOfToken(BearerToken(req));
        if (!player)
            throw Refusal{401, "Not signed in: the session token is unknown or has ended"};
        return *player;
    };

    // Registered without the wrapper, so it needs no connection: it shows that the server answers,
    // not that the database does.
    server.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
        Reply(res, 200, {{"ok", true}});
    });

    // Anonymous sign-in: a new player and a session token that only this answer ever holds.
    server.Post(
        "/v1/players", route([](const httplib::Request&, httplib::Response& res, Store& store) {
            const std::string token = RandomText(kTokenDigits, kTokenLength);
            const std::string id =
                RandomText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", 28);
            // The default name already has the name#digits form, for example "Player#0427".
            const Player player =
                store.CreatePlayer(id, "Player#" + RandomText("0123456789", 4), token);
            Reply(res, 201, {{"token", token}, {"player", PlayerJson(player)}});
        }));

    server.Get("/v1/me",
               route([signedIn](const httplib::Request& req, httplib::Response& res, Store& store) {
                   Reply(res, 200, PlayerJson(signedIn(req, store)));
               }));

    server.Delete("/v1/session",
                  route([](const httplib::Request& req, httplib::Response& res, Store& store) {
                      // Checks only the token's form and hands it on, without looking up the
                      // player first as signedIn does.
                      store.EndSession(BearerToken(req));
                      // A 204 answer has no body, hence no Reply.
                      res.status = 204;
                  }));

    server.Put("/v1/me/name",
               route([signedIn](const httplib::Request& req, httplib::Response& res, Store& store) {
                   // Signing in comes before the body is read, so a request without a valid token
                   // gets 401 whatever it sends.
                   Player player = signedIn(req, store);
                   const json body = Body(req);
                   if (!body.contains("name") || !body["name"].is_string())
                       throw Refusal{400, "Invalid player name: \"name\" must be a text"};
                   const std::string name = body["name"].get<std::string>();
                   std::size_t characters = 0;
                   if (name.empty())
                       throw Refusal{400, "Invalid player name: the name is empty"};
                   // Also fills `characters`, so it has to run before the length check below,
                   // which would otherwise compare 0.
                   if (!ValidUtf8(name, characters))
                       throw Refusal{400, "Invalid player name: not UTF-8 text"};
                   // The database cannot keep a NUL: the name would end there.
                   if (name.find('\0') != std::string::npos)
                       throw Refusal{400, "Invalid player name: holds a NUL character"};
                   if (characters > kMaxNameLength) {
                       throw Refusal{400, "Invalid player name: longer than " +
                                              std::to_string(kMaxNameLength) + " characters"};
                   }
                   // The tag is added after the length check, so the stored name may be longer
                   // than kMaxNameLength. "Ann" with the tag 0427 becomes "Ann#0427".
                   player.name = name + "#" + store.TagOf(player.pk);
                   store.SetName(player.pk, player.name);
                   Reply(res, 200, PlayerJson(player));
               }));

    server.Post(
        R"(/v1/leaderboards/([^/]+)/scores)",
        route([this, signedIn](const httplib::Request& req, httplib::Response& res, Store& store) {
            // The board is looked up before the token, so an unknown board gives 404 even to a
            // caller who is not signed in.
            const Board& board = FindBoard(req.matches[1]);
            const Player player = signedIn(req, store);
            const json body = Body(req);
            // A number in quotes is a JSON string and is refused; integers and fractions both
            // pass.
            if (!body.contains("score") || !body["score"].is_number())
                throw Refusal{400, "The score is not a finite number"};
            const double score = body["score"].get<double>();
            if (!std::isfinite(score))
                throw Refusal{400, "The score is not a finite number"};
            if (score < 0 || score > kMaxScore) {
                throw Refusal{400, "The score is out of range (0 to 1e9)"};
            }
            // Zero stays allowed. DBL_MIN is the smallest normal double, about 2.2e-308, so 1e-310
            // is refused.
            if (score > 0 && score < DBL_MIN)
                throw Refusal{400, "The score is too small to store: a subnormal number"};
            const auto now = clock_.Now();
            // The answer is built from the entry that the store returns, not from the score in the
            // request.
            const Entry entry =
                store.Submit(board.key, PeriodOf(board), player, score, FormatTime(now));
            Reply(res, 200, EntryJson(entry));
        }));

    server.Get(
        R"(/v1/leaderboards/([^/]+)/scores)",
        route([this, signedIn](const httplib::Request& req, httplib::Response& res, Store& store) {
            const Board& board = FindBoard(req.matches[1]);
            // Called only for its refusal; the page does not depend on which player asks.
            signedIn(req, store);
            const long long offset = IntParam(req, "offset", 0);
            const long long limit = IntParam(req, "limit", kDefaultPageSize);
            if (offset < 0)
                throw Refusal{400, "Page offset must not be negative"};
            // Checked as long long, before the cast to int below, so a huge limit is refused
            // rather than cut down.
            if (limit < 1 || limit > kMaxPageSize) {
                throw Refusal{400, "Page size must be from 1 to " + std::to_string(kMaxPageSize) +
                                       ", got " + std::to_string(limit)};
            }
            // Read once for both queries, so the total and the page belong to the same day even if
            // midnight passes between them.
            const int period = PeriodOf(board);
            const long long total = store.Total(board.key, period);
            Reply(res, 200,
                  {{"offset", offset},
                   {"limit", limit},
                   {"total", total},
                   {"results",
                    EntriesJson(store.Page(board.key, period, offset, static_cast<int>(limit)))}});
        }));

    server.Get(
        R"(/v1/leaderboards/([^/]+)/scores/around-me)",
        route([this, signedIn](const httplib::Request& req, httplib::Response& res, Store& store) {
            const std::string id = req.matches[1];
            const Board& board = FindBoard(id);
            const Player player = signedIn(req, store);
            const long long limit = IntParam(req, "rangeLimit", kDefaultRangeLimit);
            // Unlike a page size, a range of 0 is accepted.
            if (limit < 0 || limit > kMaxRangeLimit) {
                throw Refusal{400, "Range limit must be from 0 to " +
                                       std::to_string(kMaxRangeLimit) + ", got " +
                                       std::to_string(limit)};
            }
            const int period = PeriodOf(board);
            // The player's own entry is the centre of the range, so without one there is nothing
            // to search around and the answer is 404.
            const auto entry = store.EntryOf(board.key, period, player);
            if (!entry) {
                throw Refusal{404, "The player has no entry on leaderboard \"" + id + "\""};
            }
            Reply(res, 200,
                  {{"results", EntriesJson(store.Around(board.key, period, *entry,
                                                        static_cast<int>(limit)))}});
        }));

    server.Post(
        R"(/v1/functions/([^/]+))",
        route([signedIn](const httplib::Request& req, httplib::Response& res, Store& store) {
            const std::string name = req.matches[1];
            // Checked before sign-in, so an unknown function gives 404 even without a token.
            if (name != "CountUser")
                throw Refusal{404, "Cloud function not found: \"" + name + "\""};
            const Player player = signedIn(req, store);
            const long long n = store.Claim("CountUser", player);
            // The count is sent as text: 7 goes out as "7".
            Reply(res, 200, {{"success", true}, {"count", std::to_string(n)}, {"message", ""}});
        }));

    // Without the option the path is not registered, and a request to it gets the 404 of the error
    // handler below.
    if (options_.testClock) {
        server.Put(
            "/test/clock",
            route([this](const httplib::Request& req, httplib::Response& res, Store&) {
                const json body = Body(req);
                // A missing, non-text or unparsable value all end as nullopt and share one
                // refusal.
                const auto t = body.contains("now") && body["now"].is_string()
                                   ? ParseTime(body["now"].get<std::string>())
                                   : std::nullopt;
                if (!t)
                    throw Refusal{400, "\"now\" must be a UTC time such as 2026-12-27T23:59:00Z"};
                // PeriodOf and the score times read this same clock, so moving it from 23:59 to
                // past midnight puts daily boards into their next period.
                clock_.Set(*t);
                Reply(res, 200, {{"now", FormatTime(clock_.Now())}});
            }));
    }

    // Also runs for error answers that the routes wrote themselves. The empty-body test keeps
    // their reasons; only errors without a body, such as a path that no route matches, get a text
    // here.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const char* reason = res.status == 404   ? "No such resource"
                                 : res.status == 413 ? "The request is too large"
                                                     : "The request was refused";
            Reply(res, res.status, {{"error", reason}});
        }
    });
}

}  // namespace cinecube_server

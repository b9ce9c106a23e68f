/*
 * Speaks to the services server over HTTP in blocking calls and turns the outcome into a value or
 * a ServiceError. The public methods build a path and body and hand them to Call, which sends them
 * and parses the reply; small readers then check its fields. Call shares a deadline with a second
 * thread running Watch, which stops a request that overruns it. StoredPlayer loads the session
 * token from its file and StoreToken changes memory and file together, so Connect or
 * SignInAnonymously has to run before calls that act for a player: the others send whatever token
 * is in memory.
 */
#include "engine/services/RemoteClient.h"

#include <fcntl.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace engine {

namespace {

using nlohmann::json;

RemoteClient::Player ReadPlayer(const json& j) {
    RemoteClient::Player p;
    p.id = j.at("id").get<std::string>();
    p.name = j.at("name").get<std::string>();
    const auto hash = p.name.rfind('#');
    // Searched from the end, since the given name may hold a '#' itself: "A#b#1234" yields "1234".
    // A name without one yields an empty tag.
    p.tag = hash == std::string::npos ? "" : p.name.substr(hash + 1);
    if (p.id.empty())
        throw ServiceError("The services server answered a player without an id");
    return p;
}

LeaderboardEntry ReadEntry(const json& j) {
    if (!j.is_object())
        throw ServiceError("The services server answered an entry that is not an object");
    LeaderboardEntry e = j.get<LeaderboardEntry>();
    // from_json fills missing fields with defaults, so an entry without a rank would otherwise
    // pass as rank 0, the first place.
    if (!j.contains("playerId") || !j.contains("rank") || !j.contains("score"))
        throw ServiceError(
            "The services server answered an entry without its player, rank or score");
    return e;
}

// Keeps a missing list (nullopt) apart from an empty one (an empty vector). One bad entry fails
// the whole list.
std::optional<std::vector<LeaderboardEntry>> ReadEntries(const json& reply) {
    if (!reply.contains("results"))
        return std::nullopt;
    if (!reply["results"].is_array())
        throw ServiceError("The services server answered a list that is not a list");
    std::vector<LeaderboardEntry> entries;
    for (const auto& item : reply["results"])
        entries.push_back(ReadEntry(item));
    return entries;
}

// A path segment with every byte but letters, digits and "-._~" percent-encoded.
std::string Segment(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned, because a negative char would be undefined for isalnum and would index
    // outside the hex digits. A '/' (0x2F) gives digits 2 and 15, so "%2F", and the text stays one
    // path segment.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

RemoteClient::RemoteClient(std::string url, std::filesystem::path sessionFile,
                           double timeoutSeconds)
    : url_(std::move(url)),
      sessionFile_(std::move(sessionFile)),
      timeout_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(timeoutSeconds))) {
    // Request paths bring their own leading slash. It also lets an address with and without a
    // trailing slash match the same stored session, which is compared with url_ as text.
    while (!url_.empty() && url_.back() == '/')
        url_.pop_back();
    http_ = std::make_unique<httplib::Client>(url_);
    // The library takes whole seconds and microseconds apart: 2.5 becomes 2 and 500000.
    const auto seconds = static_cast<time_t>(timeoutSeconds);
    const auto micros = static_cast<time_t>((timeoutSeconds - std::floor(timeoutSeconds)) * 1e6);
    http_->set_connection_timeout(seconds, micros);
    http_->set_read_timeout(seconds, micros);
    http_->set_write_timeout(seconds, micros);
    http_->set_keep_alive(true);
    http_->set_tcp_nodelay(true);
    watchdog_ = std::thread([this] { Watch(); });
}

// The flag is set under the lock, so Watch cannot test it, miss the wake-up and then sleep for
// good. The join has to come before the members Watch uses are destroyed.
RemoteClient::~RemoteClient() {
    {
        std::lock_guard lock(watchMutex_);
        watchStop_ = true;
    }
    watchWake_.notify_one();
    watchdog_.join();
}

// Sleeps without a limit while no deadline is set, and until the deadline while one is. Any
// wake-up, spurious ones included, just goes round the loop and looks at the state again. Call
// does not wake it when a request ends: it wakes at the old deadline at the latest, finds none and
// sleeps on.
void RemoteClient::Watch() {
    std::unique_lock lock(watchMutex_);
    while (!watchStop_) {
        if (!deadline_) {
            watchWake_.wait(lock);
        } else if (std::chrono::steady_clock::now() >= *deadline_) {
            // Under the lock: the call cannot have moved on to its next request.
            http_->stop();
            // Cleared so that the loop does not stop the client again and again; overdue_ tells
            // Call why its request broke off.
            deadline_.reset();
            overdue_ = true;
        } else {
            watchWake_.wait_until(lock, *deadline_);
        }
    }
}

// Leaves overdue_ alone, so a request broken off here is reported with the library's own error,
// not as a time-out.
void RemoteClient::Abort() {
    http_->stop();
}

json RemoteClient::Call(Method method, const std::string& path, const json* body, bool withToken) {
    // An unusable address is found here and not in the constructor, so it reaches the caller as a
    // failed request.
    if (!http_->is_valid())
        throw ServiceError("The setting services-url is not a usable address: " + url_);
    httplib::Headers headers;
    if (withToken && !token_.empty())
        headers.emplace("Authorization", "Bearer " + token_);
    httplib::Request request;
    request.method = method == Method::Get    ? "GET"
                     : method == Method::Post ? "POST"
                     : method == Method::Put  ? "PUT"
                                              : "DELETE";
    request.path = path;
    request.headers = std::move(headers);
    if (method == Method::Post || method == Method::Put) {
        // A request without a body still sends an empty JSON object, to match its content type.
        request.body = body ? body->dump() : std::string("{}");
        request.headers.emplace("Content-Type", "application/json");
    }
    // A server that never ends its answer is broken off here; one that dribbles it, by the
    // watchdog.
    std::string received;
    bool tooLong = false;
    request.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
        // Tested before appending, so the buffer never exceeds the limit: exactly 1048576 bytes
        // pass, one more does not. Answering false makes the library cancel the request.
        tooLong = received.size() + size > kMaxReplyBytes;
        if (!tooLong)
            received.append(data, size);
        return !tooLong;
    };
    {
        std::lock_guard lock(watchMutex_);
        // Set before sending, so the deadline covers connecting, writing and reading together. The
        // overrun flag of an earlier request is cleared in the same step.
        deadline_ = std::chrono::steady_clock::now() + timeout_;
        overdue_ = false;
    }
    // Watch may be in its wait without a limit and would not notice the new deadline by itself.
    watchWake_.notify_one();
    const httplib::Result result = http_->send(request);
    bool overdue = false;
    {
        std::lock_guard lock(watchMutex_);
        // Once this is cleared under the lock, Watch can no longer stop the next request on behalf
        // of this one.
        deadline_.reset();
        overdue = overdue_;
    }
    // An overrun counts as a failure even when a result came back, because Watch may have stopped
    // the client just as the answer ended.
    if (!result || overdue) {
        // The specific causes go first: after a cancelled or stopped request the library's error
        // would tell less.
        const std::string why = tooLong   ? "the answer is too long"
                                : overdue ? "no whole answer within the time-out"
                                          : httplib::to_string(result.error());
        throw ServiceError("Network unreachable: no answer from the services server at " + url_ +
                           " (" + why + ")");
    }
    // An empty body counts as an empty object, so a success without content is accepted. Text that
    // is not JSON becomes a discarded value, which the object tests below turn away.
    json reply = received.empty() ? json::object() : json::parse(received, nullptr, false);
    // Tested before the shape of the reply, so that the server's own words reach the caller;
    // StoredPlayer recognises an ended session by them.
    if (result->status >= 400) {
        if (reply.is_object() && reply.contains("error") && reply["error"].is_string())
            throw ServiceError(reply["error"].get<std::string>());
        throw ServiceError("The services server refused the request (status " +
                           std::to_string(result->status) + ")");
    }
    if (result->status < 200 || result->status >= 300 || !reply.is_object()) {
        throw ServiceError("The services server's answer is unreadable (status " +
                           std::to_string(result->status) + ")");
    }
    return reply;
}

std::optional<RemoteClient::Player> RemoteClient::StoredPlayer() {
    if (!tokenLoaded_) {
        // Set before reading, so the file is tried once; from then on token_ alone tells whether
        // there is a session.
        tokenLoaded_ = true;
        std::ifstream in(sessionFile_);
        if (in) {
            const json stored = json::parse(in, nullptr, false);
            const bool usable = stored.is_object() && stored.contains("server") &&
                                stored["server"].is_string() && stored.contains("token") &&
                                stored["token"].is_string();
            if (!usable) {
                Log::Warning("Services: " + sessionFile_.string() +
                             " is not a session; signing in afresh");
            } else if (stored["server"].get<std::string>() == url_) {
                // A session belongs to the server that made it.
                token_ = stored["token"].get<std::string>();
            }
        }
    }
    if (token_.empty())
        return std::nullopt;
    try {
        return ReadPlayer(Call(Method::Get, "/v1/me", nullptr));
    } catch (const ServiceError& e) {
        // The server has ended the session: the player signs in afresh.
        if (std::string_view(e.what()).starts_with("Not signed in")) {
            StoreToken("");
            return std::nullopt;
        }
        // Other failures, such as a time-out, keep the token and the file, so a lost network does
        // not cost the player the session.
        throw;
    } catch (const json::exception& e) {
        throw ServiceError(std::string("The services server's answer is unreadable: ") + e.what());
    }
}

void RemoteClient::StoreToken(const std::string& token) {
    // Memory comes first: if writing the file fails below, a repeated SignInAnonymously finds this
    // token and asks for the same player instead of creating another.
    token_ = token;
    std::error_code ec;
    if (token.empty()) {
        std::filesystem::remove(sessionFile_, ec);
        return;
    }
    std::filesystem::create_directories(sessionFile_.parent_path(), ec);
    // Written beside the real file and renamed over it at the end, so a process that dies while
    // writing leaves the former session file as it was.
    const auto partial = sessionFile_.string() + ".partial";
    {
        // The token signs the player in: readable by the owner alone, even when a stale
        // partial file of another mode is still there.
        const int fd =
            open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        const std::string text = json{{"server", url_}, {"token", token}}.dump();
        // The mode given to open counts only for a file it creates, so the mode is set again
        // before the first byte is written.
        bool written = fd >= 0 && fchmod(fd, 0600) == 0;
        // A write may take less than it was given: if 50 of 120 bytes go out, the next round
        // offers the remaining 70. An interrupted write is repeated; another error, or zero bytes,
        // ends the loop as a failure.
        for (size_t done = 0; written && done < text.size();) {
            const ssize_t n = write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            written = n > 0;
            done += written ? static_cast<size_t>(n) : 0;
        }
        // Closing can still report a failed write, and it is done after a failure too so that the
        // descriptor does not leak.
        if (fd >= 0 && close(fd) != 0)
            written = false;
        if (!written)
            throw ServiceError("Cannot keep the services session in " + partial);
    }
    std::filesystem::rename(partial, sessionFile_, ec);
    if (ec)
        throw ServiceError("Cannot keep the services session in " + sessionFile_.string());
}

std::optional<RemoteClient::Player> RemoteClient::Connect() {
    // Without a stored token StoredPlayer sends nothing, so this request is what shows an
    // unreachable server.
    Call(Method::Get, "/v1/health", nullptr, false);
    return StoredPlayer();
}

RemoteClient::Player RemoteClient::SignInAnonymously() {
    // If the server cannot be asked about a stored session, this throws, and no second player is
    // made.
    if (auto player = StoredPlayer())
        return *player;
    try {
        const json reply = Call(Method::Post, "/v1/players", nullptr, false);
        // The player is read before the token is kept, so a reply with an unreadable player leaves
        // no session behind.
        Player player = ReadPlayer(reply.at("player"));
        StoreToken(reply.at("token").get<std::string>());
        return player;
    } catch (const json::exception& e) {
        throw ServiceError(std::string("The services server's answer is unreadable: ") + e.what());
    }
}

void RemoteClient::SignOut() {
    try {
        // This has to precede the clearing of the token, which the request itself carries.
        if (!token_.empty())
            Call(Method::Delete, "/v1/session", nullptr);
    } catch (const ServiceError&) {
        // Forgotten here either way: a token that nobody holds any longer signs nobody in.
    }
    // The file too: a sign-in that finished after the back end dropped it wrote it again.
    StoreToken("");
}

RemoteClient::Player RemoteClient::SetPlayerName(const std::string& name) {
    const json body = {{"name", name}};
    try {
        return ReadPlayer(Call(Method::Put, "/v1/me/name", &body));
    } catch (const json::exception& e) {
        // Turning a name that is not valid UTF-8 into JSON throws such an exception before
        // anything is sent.
        throw ServiceError(std::string("Invalid player name: ") + e.what());
    }
}

LeaderboardEntry RemoteClient::AddPlayerScore(const std::string& board, double score) {
    // JSON has no infinity or NaN; the library would write null in their place.
    if (!std::isfinite(score))
        throw ServiceError("The score is not a finite number");
    const json body = {{"score", score}};
    try {
        return ReadEntry(
            Call(Method::Post, "/v1/leaderboards/" + Segment(board) + "/scores", &body));
    } catch (const json::exception& e) {
        throw ServiceError(std::string("The services server's answer is unreadable: ") + e.what());
    }
}

LeaderboardScoresPage RemoteClient::GetScores(const std::string& board,
                                              const GetScoresOptions& options) {
    // An offset of 20 and a limit of 10 give "scores?offset=20&limit=10"; unset options are left
    // out, so the server applies its defaults.
    std::string path = "/v1/leaderboards/" + Segment(board) + "/scores?";
    if (options.offset)
        path += "offset=" + std::to_string(*options.offset) + "&";
    if (options.limit)
        path += "limit=" + std::to_string(*options.limit);
    try {
        const json reply = Call(Method::Get, path, nullptr);
        LeaderboardScoresPage page;
        // The three numbers are required and throw when missing, while a missing list is passed on
        // as nullopt.
        page.offset = IntField(reply, "offset");
        page.limit = IntField(reply, "limit");
        page.total = IntField(reply, "total");
        page.results = ReadEntries(reply);
        return page;
    } catch (const json::exception& e) {
        throw ServiceError(std::string("The services server's answer is unreadable: ") + e.what());
    }
}

LeaderboardScores RemoteClient::GetPlayerRange(const std::string& board,
                                               const GetPlayerRangeOptions& options) {
    std::string path = "/v1/leaderboards/" + Segment(board) + "/scores/around-me";
    if (options.rangeLimit)
        path += "?rangeLimit=" + std::to_string(*options.rangeLimit);
    try {
        return LeaderboardScores{ReadEntries(Call(Method::Get, path, nullptr))};
    } catch (const json::exception& e) {
        throw ServiceError(std::string("The services server's answer is unreadable: ") + e.what());
    }
}

json RemoteClient::CallEndpoint(const std::string& name) {
    // The reply goes back unexamined except that Call has made sure it is an object.
    return Call(Method::Post, "/v1/functions/" + Segment(name), nullptr);
}

}  // namespace engine

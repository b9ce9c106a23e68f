/*
 * Offers sign-in, leaderboards and cloud functions as tasks, answered by a server when an address
 * is set and by an in-process back end otherwise. The constructor makes that choice, and every
 * service method follows it: RemoteRequest with work for the client, or Request with work for
 * Backend(). The services share player_, which sign-in and initialisation set; local calls take
 * the player's id from it, while remote ones rely on the client's session token. Initialize
 * collects its callers in initWaiting_, and Settle moves the state and answers them all together.
 */
#include "engine/services/Services.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
// A setting that cannot be parsed is dropped as a whole and logged, and the default boards are
// served instead.
std::vector<BoardConfig> ConfiguredBoards(const AppOptions& options) {
    const std::string configured = options.Setting("services-leaderboards");
    if (!configured.empty()) {
        try {
            return ParseBoardConfig(configured);
        } catch (const std::exception& e) {
            Log::Error(std::string("Services: setting services-leaderboards ignored: ") + e.what());
        }
    }
    return ParseBoardConfig(DefaultBoardConfig());
}
}  // namespace

Services::Services(Application& app) : app_(app) {
    const std::string url = app.Options().Setting("services-url");
    if (!url.empty()) {
        const double ms = app.Options().SettingNumber("services-timeout-ms",
                                                      RemoteBackend::kDefaultTimeoutSeconds * 1000);
        // 2500 gives 2.5 seconds. Zero, negative and non-finite settings take the default, since
        // they make no usable time-out.
        const double seconds =
            std::isfinite(ms) && ms > 0 ? ms / 1000.0 : RemoteBackend::kDefaultTimeoutSeconds;
        remote_ = std::make_unique<RemoteBackend>(
            app.Queue(), url, app.Options().dataDir / "services-session.json", seconds);
        // Nothing has failed here; this is the message Backend() throws if local data is asked for
        // while a server is in use.
        backendError_ = "The services go to the server at " + url + ", not to a local back end";
        return;
    }
    try {
        backend_ = std::make_unique<LocalBackend>(app.Options().dataDir / "services.sqlite",
                                                  ConfiguredBoards(app.Options()), app.Clock());
    } catch (const std::exception& e) {
        // Initialisation reports this; the game carries on offline.
        backendError_ = e.what();
        Log::Error(std::string("Services: ") + backendError_);
    }
}

Services::~Services() = default;

// Throws the reason kept by the constructor, so a store that could not be opened is reported when
// it is needed and not at start-up.
LocalBackend& Services::Backend() {
    if (!backend_)
        throw ServiceError(backendError_);
    return *backend_;
}

double Services::LatencySeconds() const {
    const double ms = app_.Options().SettingNumber("services-latency-ms", kDefaultLatencyMs);
    // 250 gives 0.25 seconds; unlike the time-out, a zero, negative or non-finite setting means no
    // delay.
    return std::isfinite(ms) && ms > 0 ? ms / 1000.0 : 0.0;
}

bool Services::Offline() const {
    return app_.Options().SettingFlag("offline");
}

const Services::Player& Services::RequirePlayer() const {
    if (!player_)
        throw ServiceError("No player is signed in");
    return *player_;
}

// Not a coroutine itself: the options are read before it returns, so a temporary that a
// caller builds in its own co_await expression is never copied into a coroutine frame.
Task<> Services::Initialize(const InitializationOptions& options) {
    Completion<bool> done;
    Task<bool> finished = done.GetTask();
    // A repeated call still answers through the queue after the usual delay, but leaves the
    // player, the environment and any pending test hook untouched.
    if (state_ == ServicesState::Initialized) {
        app_.Queue().PostDelayed(LatencySeconds(), [done]() mutable { done.Complete(true); });
    } else {
        // Callers that arrive while a start-up is running join the list and share its outcome;
        // their options are not read, because the first caller's environment holds.
        initWaiting_.push_back(done);
        if (state_ == ServicesState::Uninitialized) {
            state_ = ServicesState::Initializing;
            environment_ = options.environmentName;
            const auto fault = faults_.Take("Initialize");
            const std::optional<std::string> failure = RefusalOf(fault);
            // With this hook nothing is scheduled: the state stays Initializing, and later callers
            // wait as well.
            const bool silent = fault && fault->kind == ServiceFaults::Kind::NeverAnswer;
            // A refusal known beforehand skips the server and takes the delayed path below, even
            // with a remote back end.
            if (remote_ && !failure && !silent) {
                // The server is asked whether it answers and who the stored session is.
                remote_->Dispatch([this](RemoteClient& client) -> std::function<void()> {
                    // This part runs on the worker thread, so it just gathers the result. The
                    // functions it returns run on the main thread, where Settle may change the
                    // player and the state.
                    try {
                        std::optional<Player> player = client.Connect();
                        return [this, player] { Settle(std::nullopt, player); };
                    } catch (const std::exception& e) {
                        std::string error = e.what();
                        return [this, error] { Settle(error, std::nullopt); };
                    }
                });
            } else if (!silent) {
                app_.Queue().PostDelayed(LatencySeconds(),
                                         [this, failure] { FinishInitialize(failure); });
            }
        }
    }
    // Joined hides the bool that the completion needs, as callers await a task without a value.
    return Joined(std::move(finished));
}

// Taken by value, so the coroutine's frame owns the task for as long as it waits.
Task<> Services::Joined(Task<bool> finished) {
    co_await finished;
}

std::optional<std::string> Services::RefusalOf(
    const std::optional<ServiceFaults::Fault>& fault) const {
    // Being offline goes before a hook's own message. Hooks of the other kinds give no refusal
    // here; the caller has to look at them itself.
    if (Offline())
        return kOfflineMessage;
    if (fault && fault->kind == ServiceFaults::Kind::Fail)
        return fault->message;
    return std::nullopt;
}

void Services::FinishInitialize(const std::optional<std::string>& failure) {
    std::optional<std::string> error = failure;
    std::optional<Player> player;
    // With a remote back end this is reached only with a failure, so the local store is asked
    // solely when it is the one in use. An error from opening or reading it becomes the failure
    // that the callers see.
    if (!error && !remote_) {
        try {
            player = Backend().RestoreSession();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    Settle(error, player);
}

void Services::Settle(const std::optional<std::string>& error,
                      const std::optional<Player>& player) {
    // On failure the player is left alone and the state returns to Uninitialized, so that a later
    // Initialize starts over. On success an empty player is taken over too: it means that nobody
    // is signed in.
    if (!error)
        player_ = player;
    state_ = error ? ServicesState::Uninitialized : ServicesState::Initialized;
    // The list is emptied before anyone is answered, so a waiter that calls Initialize again joins
    // a new list and not the one being walked.
    for (auto& waiting : std::exchange(initWaiting_, {})) {
        if (error) {
            waiting.Fail(std::make_exception_ptr(ServiceError(*error)));
        } else {
            waiting.Complete(true);
        }
    }
}

// ---- authentication ------------------------------------------------------------------------

bool AuthenticationService::IsSignedIn() const {
    return services_.player_.has_value();
}

std::string AuthenticationService::PlayerId() const {
    return services_.player_ ? services_.player_->id : std::string();
}

std::string AuthenticationService::PlayerName() const {
    return services_.player_ ? services_.player_->name : std::string();
}

Task<> AuthenticationService::SignInAnonymously() {
    Services& s = services_;
    if (s.remote_) {
        // The work runs on the worker and leaves player_ alone; it is set after the await. The
        // ignored bool asks for an answer without its list, which matters to the two list requests
        // alone.
        Task<ServicesStore::Player> signIn = s.RemoteRequest<ServicesStore::Player>(
            "SignInAnonymously", [](RemoteClient& c, bool) { return c.SignInAnonymously(); });
        ServicesStore::Player player = co_await signIn;
        s.player_ = player;
        co_return;
    }
    // The value true carries no meaning; the request just needs something to answer.
    co_await s.Request<bool>("SignInAnonymously", [&s](bool) {
        s.player_ = s.Backend().SignInAnonymously();
        return true;
    });
}

Task<std::string> AuthenticationService::UpdatePlayerName(std::string name) {
    Services& s = services_;
    if (s.remote_) {
        // The awaiting is left to Renamed, because a function that returns a ready task on one
        // path cannot itself be a coroutine.
        return Renamed(s, s.RemoteRequest<ServicesStore::Player>(
                              "UpdatePlayerName", [name = std::move(name)](RemoteClient& c, bool) {
                                  return c.SetPlayerName(name);
                              }));
    }
    return s.Request<std::string>("UpdatePlayerName", [&s, name = std::move(name)](bool) {
        // The player is looked up when the request runs, not when it is made, so a sign-out in
        // between makes it fail.
        const std::string full = s.Backend().SetPlayerName(s.RequirePlayer().id, name);
        s.player_->name = full;
        return full;
    });
}

void AuthenticationService::SignOut() {
    // Cleared first, so the game sees nobody signed in at once, even though the server hears of it
    // later. Both back ends are tested because neither exists when the local store failed to open.
    services_.player_.reset();
    if (services_.backend_)
        services_.backend_->SignOut();
    if (services_.remote_)
        services_.remote_->SignOut();
}

Task<std::string> AuthenticationService::Renamed(Services& s, Task<ServicesStore::Player> rename) {
    ServicesStore::Player player = co_await rename;
    // Takes over the whole player as the server answered, where the local path changes the name
    // alone.
    s.player_ = player;
    co_return player.name;
}

// ---- leaderboards --------------------------------------------------------------------------

Task<LeaderboardEntry> LeaderboardsService::AddPlayerScore(std::string leaderboardId,
                                                           double score) {
    Services& s = services_;
    if (s.remote_) {
        return s.RemoteRequest<LeaderboardEntry>(
            "AddPlayerScore", [id = std::move(leaderboardId), score](RemoteClient& c, bool) {
                return c.AddPlayerScore(id, score);
            });
    }
    return s.Request<LeaderboardEntry>(
        "AddPlayerScore", [&s, id = std::move(leaderboardId), score](bool) {
            // The same check and message as in RemoteClient, so both back ends refuse NaN and
            // infinity alike.
            if (!std::isfinite(score))
                throw ServiceError("The score is not a finite number");
            return s.Backend().AddPlayerScore(id, s.RequirePlayer().id, score);
        });
}

Task<LeaderboardScoresPage> LeaderboardsService::GetScores(std::string leaderboardId,
                                                           GetScoresOptions options) {
    Services& s = services_;
    if (s.remote_) {
        return s.RemoteRequest<LeaderboardScoresPage>(
            "GetScores",
            [id = std::move(leaderboardId), options](RemoteClient& c, bool withoutList) {
                auto page = c.GetScores(id, options);
                // The list is dropped after the real request, so its errors still come through;
                // the page keeps its offset, limit and total.
                if (withoutList)
                    page.results.reset();
                return page;
            });
    }
    return s.Request<LeaderboardScoresPage>(
        "GetScores", [&s, id = std::move(leaderboardId), options](bool withoutList) {
            // Called for its exception alone: the page does not depend on the player, but reading
            // it requires one to be signed in.
            s.RequirePlayer();
            auto page = s.Backend().GetScores(id, options);
            if (withoutList)
                page.results.reset();
            return page;
        });
}

Task<LeaderboardScores> LeaderboardsService::GetPlayerRange(std::string leaderboardId,
                                                            GetPlayerRangeOptions options) {
    Services& s = services_;
    if (s.remote_) {
        return s.RemoteRequest<LeaderboardScores>(
            "GetPlayerRange",
            [id = std::move(leaderboardId), options](RemoteClient& c, bool withoutList) {
                auto scores = c.GetPlayerRange(id, options);
                if (withoutList)
                    scores.results.reset();
                return scores;
            });
    }
    return s.Request<LeaderboardScores>(
        "GetPlayerRange", [&s, id = std::move(leaderboardId), options](bool withoutList) {
            // The range is centred on the signed-in player, whose id the local back end needs; the
            // remote request names no player.
            auto scores = s.Backend().GetPlayerRange(id, s.RequirePlayer().id, options);
            if (withoutList)
                scores.results.reset();
            return scores;
        });
}

// ---- cloud functions -----------------------------------------------------------------------

Task<nlohmann::json> CloudFunctionsService::CallEndpoint(std::string name) {
    Services& s = services_;
    if (s.remote_) {
        return s.RemoteRequest<nlohmann::json>(
            "CallEndpoint",
            [name = std::move(name)](RemoteClient& c, bool) { return c.CallEndpoint(name); });
    }
    return s.Request<nlohmann::json>("CallEndpoint", [&s, name = std::move(name)](bool) {
        // The id is passed because the local function answers for a given player; remotely the
        // session token stands for it.
        return s.Backend().CallEndpoint(name, s.RequirePlayer().id);
    });
}

}  // namespace engine

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Task.h"
#include "engine/services/LocalBackend.h"
#include "engine/services/RemoteBackend.h"
#include "engine/services/ServiceFaults.h"
#include "engine/services/ServiceTypes.h"

namespace engine {

class Services;

// Anonymous authentication. The player and the session survive a restart: after the next
// initialisation on the same data folder the same player is signed in again.
class AuthenticationService {
public:
    explicit AuthenticationService(Services& services) : services_(services) {}
    bool IsSignedIn() const;
    std::string PlayerId() const;    // empty when nobody is signed in
    std::string PlayerName() const;  // empty when nobody is signed in
    Task<> SignInAnonymously();      // signs the stored session's player in again, if any
    // Answers the name as the service now holds it: `name`, "#" and four digits.
    Task<std::string> UpdatePlayerName(std::string name);
    void SignOut();  // ends the session, also for the next start

private:
    static Task<std::string> Renamed(Services& s, Task<ServicesStore::Player> rename);

    Services& services_;
};

// Leaderboards: each keeps every player's best score, ranked high to low, ties by the earlier
// score; a board configured to reset daily starts empty at every UTC midnight.
class LeaderboardsService {
public:
    explicit LeaderboardsService(Services& services) : services_(services) {}
    Task<LeaderboardEntry> AddPlayerScore(std::string leaderboardId, double score);
    Task<LeaderboardScoresPage> GetScores(std::string leaderboardId, GetScoresOptions options = {});
    Task<LeaderboardScores> GetPlayerRange(std::string leaderboardId,
                                           GetPlayerRangeOptions options = {});

private:
    Services& services_;
};

// Decodes a cloud function's JSON reply into a record by field name (the record's from_json).
template <class T>
T DecodeReply(const nlohmann::json& reply) {
    try {
        return reply.get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw ServiceError(std::string("Cannot read the cloud function's reply: ") + e.what());
    }
}

// Cloud functions: named endpoints called without arguments, answering JSON.
class CloudFunctionsService {
public:
    explicit CloudFunctionsService(Services& services) : services_(services) {}
    Task<nlohmann::json> CallEndpoint(std::string name);
    template <class T>
    Task<T> CallEndpointAs(std::string name) {
        return Decoded<T>(CallEndpoint(std::move(name)));
    }

private:
    template <class T>
    static Task<T> Decoded(Task<nlohmann::json> call) {
        co_return DecodeReply<T>(co_await call);
    }

    Services& services_;
};

// The online game services as the game sees them, served by a back end in the process with
// its data in <dataDir>/services.sqlite. Every call completes later on the main thread, after
// the latency that the setting "services-latency-ms" chooses (default 40, unscaled time).
// With the setting "services-url" (such as http://127.0.0.1:8080) the calls go to that
// cinecube-server instead, off the main thread, each given "services-timeout-ms" (default
// 5000) to answer; the session's token is kept in <dataDir>/services-session.json.
// "offline" = "1" makes every call fail as with a lost network. Requests other than the
// initialisation fail until the services are initialised.
class Services : public Module {
public:
    explicit Services(Application& app);
    ~Services() override;

    ServicesState State() const { return state_; }
    const std::string& Environment() const { return environment_; }
    // Initialises the services; while initialising or once initialised, a further call joins
    // the first (and reports its outcome).
    Task<> Initialize(const InitializationOptions& options = {});

    AuthenticationService& Authentication() { return authentication_; }
    LeaderboardsService& Leaderboards() { return leaderboards_; }
    CloudFunctionsService& CloudFunctions() { return cloudFunctions_; }
    ServiceFaults& Faults() { return faults_; }
    // The server side and its store, for tests and benchmarks that set data up directly.
    // Throws ServiceError when the data file could not be opened, or when the services go
    // to a server.
    LocalBackend& Backend();

    static constexpr double kDefaultLatencyMs = 40;
    static constexpr const char* kOfflineMessage =
        "Network unreachable: the services cannot be reached (offline)";

private:
    friend class AuthenticationService;
    friend class LeaderboardsService;
    friend class CloudFunctionsService;
    using Player = ServicesStore::Player;

    double LatencySeconds() const;
    bool Offline() const;
    // For requests that answer with a rank: whether the board's ranks are there to read.
    std::function<bool()> RanksReady(const std::string& board);
    const Player& RequirePlayer() const;
    void FinishInitialize(const std::optional<std::string>& failure);
    void Settle(const std::optional<std::string>& error, const std::optional<Player>& player);
    static Task<> Joined(Task<bool> finished);

    // Sends one request: refused when offline or by a test hook; else `work` runs on the back
    // end when the answer is due. Either way the answer arrives after the latency, from the
    // main-thread queue. Before initialisation nothing is sent: the task fails at once.
    // `work` learns whether a test hook asked for an answer without its list. While `ready`
    // answers false when the answer is due (a large board's ranks still loading), the answer
    // waits a frame at a time, so no frame waits for it.
    template <class T>
    Task<T> Request(const std::string& call, std::function<T(bool withoutList)> work,
                    std::function<bool()> ready = {});
    static constexpr double kReadyPollSeconds = 0.01;
    // The same for the server: `work` runs on the worker, after the same refusals.
    template <class T>
    Task<T> RemoteRequest(const std::string& call,
                          std::function<T(RemoteClient&, bool withoutList)> work);
    // Why a request fails without an answer: offline, or a test hook's failure.
    std::optional<std::string> RefusalOf(const std::optional<ServiceFaults::Fault>& fault) const;
    // Services that are not initialised yet fail a call before any request goes out, so that
    // its task is already finished when the caller gets it; answers whether it did.
    template <class T>
    bool FailedUninitialised(const std::string& call, Completion<T>& done) const {
        if (state_ == ServicesState::Initialized)
            return false;
        done.Fail(std::make_exception_ptr(
            ServiceError("Services are not initialized: initialize them before " + call)));
        return true;
    }

    Application& app_;
    ServicesState state_ = ServicesState::Uninitialized;
    std::string environment_;
    std::unique_ptr<LocalBackend> backend_;
    std::unique_ptr<RemoteBackend> remote_;
    std::string backendError_;
    std::optional<Player> player_;
    std::vector<Completion<bool>> initWaiting_;
    ServiceFaults faults_;
    AuthenticationService authentication_{*this};
    LeaderboardsService leaderboards_{*this};
    CloudFunctionsService cloudFunctions_{*this};
};

template <class T>
Task<T> Services::Request(const std::string& call, std::function<T(bool withoutList)> work,
                          std::function<bool()> ready) {
    const std::optional<ServiceFaults::Fault> fault = faults_.Take(call);
    Completion<T> done;
    if (FailedUninitialised(call, done))
        return done.GetTask();
    Task<T> task = done.GetTask();
    const std::optional<std::string> refusal = RefusalOf(fault);
    if (fault && fault->kind == ServiceFaults::Kind::NeverAnswer)
        return task;
    const bool withoutList = fault && fault->kind == ServiceFaults::Kind::WithoutList;
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        if (fault && fault->kind == ServiceFaults::Kind::Answer) {
            work = [reply = fault->message](bool) {
                nlohmann::json j = nlohmann::json::parse(reply, nullptr, false);
                if (j.is_discarded())
                    throw ServiceError("The cloud function's reply is not JSON: " + reply);
                return j;
            };
        }
    }
    struct Answer {
        MainThreadQueue& queue;
        Completion<T> done;
        std::function<T(bool)> work;
        std::function<bool()> ready;
        std::optional<std::string> refusal;
        bool withoutList;
        void operator()() {
            if (refusal) {
                done.Fail(std::make_exception_ptr(ServiceError(*refusal)));
                return;
            }
            if (ready && !ready()) {
                queue.PostDelayed(kReadyPollSeconds, *this);
                return;
            }
            try {
                done.Complete(work(withoutList));
            } catch (const ServiceError&) {
                done.Fail(std::current_exception());
            } catch (const std::exception& e) {
                done.Fail(std::make_exception_ptr(ServiceError(e.what())));
            }
        }
    };
    // Asking early starts a large board's load while the request is on its way.
    if (ready && !refusal)
        ready();
    app_.Queue().PostDelayed(LatencySeconds(), Answer{app_.Queue(), done, std::move(work),
                                                      std::move(ready), refusal, withoutList});
    return task;
}

template <class T>
Task<T> Services::RemoteRequest(const std::string& call,
                                std::function<T(RemoteClient&, bool withoutList)> work) {
    const std::optional<ServiceFaults::Fault> fault = faults_.Take(call);
    Completion<T> done;
    if (FailedUninitialised(call, done))
        return done.GetTask();
    Task<T> task = done.GetTask();
    std::optional<std::string> refusal = RefusalOf(fault);
    if (!refusal && !player_ && call != "SignInAnonymously")
        refusal = "No player is signed in";
    if (fault && fault->kind == ServiceFaults::Kind::NeverAnswer)
        return task;
    if (refusal) {
        app_.Queue().Post([done, refusal]() mutable {
            done.Fail(std::make_exception_ptr(ServiceError(*refusal)));
        });
        return task;
    }
    const bool withoutList = fault && fault->kind == ServiceFaults::Kind::WithoutList;
    remote_->Call<T>(
        [work = std::move(work), withoutList](RemoteClient& c) { return work(c, withoutList); },
        done);
    return task;
}

}  // namespace engine

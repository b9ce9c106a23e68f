#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Task.h"
#include "engine/services/RemoteClient.h"

namespace engine {

// The services back end that speaks to cinecube-server. Requests run one after another on a
// worker thread of their own, so the frame never waits for the network; each answer
// completes on the main thread through the main-thread queue. A request that gets no answer
// within the time-out fails as a lost network does.
class RemoteBackend {
public:
    RemoteBackend(MainThreadQueue& queue, std::string url, std::filesystem::path sessionFile,
                  double timeoutSeconds);
    // Breaks off the request in flight and waits for the worker; answers not yet delivered
    // are dropped.
    ~RemoteBackend();

    // A job runs on the worker with the client and answers what the main thread does next.
    using Job = std::function<std::function<void()>(RemoteClient&)>;
    void Dispatch(Job job);

    // Runs `work` on the worker; `done` completes (or fails with a ServiceError) on the main
    // thread.
    template <class T>
    void Call(std::function<T(RemoteClient&)> work, Completion<T> done) {
        Dispatch([work = std::move(work), done](RemoteClient& client) -> std::function<void()> {
            std::exception_ptr error;
            try {
                auto value = std::make_shared<T>(work(client));
                return [done, value]() mutable { done.Complete(std::move(*value)); };
            } catch (const ServiceError&) {
                error = std::current_exception();
            } catch (const std::exception& e) {
                error = std::make_exception_ptr(ServiceError(e.what()));
            }
            return [done, error]() mutable { done.Fail(error); };
        });
    }

    // Ends the session here at once and on the server when the worker gets to it.
    void SignOut();

    static constexpr double kDefaultTimeoutSeconds = 5;

private:
    void Work();

    MainThreadQueue& queue_;
    std::filesystem::path sessionFile_;
    RemoteClient client_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine

#include "engine/services/RemoteBackend.h"

namespace engine {

RemoteBackend::RemoteBackend(MainThreadQueue& queue, std::string url,
                             std::filesystem::path sessionFile, double timeoutSeconds)
    : queue_(queue),
      sessionFile_(sessionFile),
      client_(std::move(url), std::move(sessionFile), timeoutSeconds),
      worker_([this] { Work(); }) {}

RemoteBackend::~RemoteBackend() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    client_.Abort();
    worker_.join();
}

void RemoteBackend::SignOut() {
    // Forgotten at once, so that a restart right after signs nobody in even if the server
    // never hears of it.
    std::error_code ec;
    std::filesystem::remove(sessionFile_, ec);
    Dispatch([](RemoteClient& client) -> std::function<void()> {
        client.SignOut();
        return {};
    });
}

void RemoteBackend::Dispatch(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RemoteBackend::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::function<void()> then;
        try {
            then = job(client_);
        } catch (const std::exception&) {
            // Jobs answer their failures themselves; one that does not is dropped, not fatal.
        }
        std::lock_guard lock(mutex_);
        if (then && !stopping_)
            queue_.Post(std::move(then));
    }
}

}  // namespace engine

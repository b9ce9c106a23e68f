#include "engine/services/RemoteBackend.h"

namespace engine {

RemoteBackend::RemoteBackend(MainThreadQueue& queue, std::string url,
                             std::filesystem::path sessionFile, double timeoutSeconds)
    : queue_(queue),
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
        std::function<void()> then = job(client_);
        std::lock_guard lock(mutex_);
        if (then && !stopping_)
            queue_.Post(std::move(then));
    }
}

}  // namespace engine

#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread. Jobs run in the frame loop, never inside the call that posts
// them; a delayed job runs once its delay in unscaled seconds has passed. Posting is
// thread-safe; running happens on the main thread only.
class MainThreadQueue {
public:
    using Job = std::function<void()>;

    void Post(Job job) { PostDelayed(0, std::move(job)); }
    void PostDelayed(double unscaledSeconds, Job job);

    // Runs every job that is due at `unscaledNow`, including jobs that those jobs post and that
    // are due already. Answers how many ran.
    int RunDue(double unscaledNow);
    bool Empty() const;
    void Clear();

private:
    struct Entry {
        double due;
        long order;
        Job job;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    long nextOrder_ = 0;
    double lastNow_ = 0;
};

}  // namespace engine

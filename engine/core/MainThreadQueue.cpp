/*
 * Keeps jobs unsorted under one mutex; RunDue searches out the earliest due job, runs it and
 * searches again until none is due.
 */
#include "engine/core/MainThreadQueue.h"

#include <algorithm>

namespace engine {

void MainThreadQueue::PostDelayed(double unscaledSeconds, Job job) {
    std::lock_guard lock(mutex_);
    // The delay counts from the time given to the last RunDue: 0.5 posted after RunDue(10) is due
    // at 10.5. A negative delay counts as 0.
    entries_.push_back({lastNow_ + std::max(0.0, unscaledSeconds), nextOrder_++, std::move(job)});
}

int MainThreadQueue::RunDue(double unscaledNow) {
    int ran = 0;
    for (;;) {
        Job job;
        {
            std::lock_guard lock(mutex_);
            lastNow_ = unscaledNow;
            auto due = entries_.end();
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                // Equal due times run in the order of posting.
                if (it->due <= unscaledNow + 1e-9 &&
                    (due == entries_.end() || it->due < due->due ||
                     (it->due == due->due && it->order < due->order))) {
                    due = it;
                }
            }
            if (due == entries_.end())
                return ran;
            job = std::move(due->job);
            entries_.erase(due);
        }
        // Runs with the mutex released, so a job can post to this queue without a deadlock.
        job();
        ++ran;
    }
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return entries_.empty();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine

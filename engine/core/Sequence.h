#pragma once

#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

namespace engine {

struct WaitSeconds;
struct NextFrame;

// A timed sequence: a coroutine bound to a script that waits in seconds of scaled game time
// (co_await WaitSeconds{s}) or for the next frame (co_await NextFrame{}). A method returning
// a Sequence only builds it; Script::StartSequence runs its first step at once, inside the
// call, and the engine resumes it once per frame, in the first frame its wait is over.
class Sequence {
public:
    struct promise_type {
        double waitUntil = 0;  // scaled time at which the wait ends
        long waitFrame = -1;   // frame after which a next-frame wait ends
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Only the sequence's own waits: the frame loop decides when a sequence resumes, so
        // anything else awaited (a task) would be resumed before it is over, and after its
        // script has gone.
        template <class Awaited>
        std::remove_cvref_t<Awaited> await_transform(Awaited&& awaited) noexcept {
            static_assert(std::is_same_v<std::remove_cvref_t<Awaited>, WaitSeconds> ||
                              std::is_same_v<std::remove_cvref_t<Awaited>, NextFrame>,
                          "a timed sequence waits for WaitSeconds or NextFrame only; start a "
                          "task with engine::Detach and let it call back instead");
            return awaited;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    // Whether its wait is over at this frame (scaled time `now`, frame number `frame`).
    bool Ready(double now, long frame) const;
    void Resume();

private:
    void Reset() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits `seconds` of scaled game time; while the time scale is 0 the wait never ends.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits for the next frame in which game time runs; while the time scale is 0 it never ends.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace engine

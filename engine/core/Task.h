#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// GCC 12 miscompiles two coroutine forms; avoid them everywhere:
// - co_await on a brace-initialised temporary that owns resources (co_await Awaiter{ptr}):
//   give awaiters a constructor, or name them first;
// - co_await inside the condition of an if that co_returns (if (co_await x) co_return ...):
//   put the awaited value into a local first.
// Awaiting a temporary task returned by a call (co_await Foo()) is fine.

namespace engine {

namespace detail {
// Hooks into the current application: continuations go through its main-thread queue, and
// tasks left to run are tracked so that shutting the application down frees them.
void PostResume(std::coroutine_handle<> h);
void TrackDetached(std::coroutine_handle<> h);
void UntrackDetached(std::coroutine_handle<> h);
bool ShuttingDown();
void LogUnobservedFailure(std::exception_ptr e);

struct TaskPromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool done = false;
    bool detached = false;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) const noexcept {
            auto& p = h.promise();
            p.done = true;
            if (p.continuation) {
                PostResume(p.continuation);
            } else if (p.detached) {
                if (p.error)
                    LogUnobservedFailure(p.error);
                UntrackDetached(h);
                h.destroy();
            }
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
};
}  // namespace detail

template <class T>
class Task;

namespace detail {
template <class T>
struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};
template <>
struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};

// Ownership of the coroutine, shared by Task<T> and Task<void>: a task dropped before it has
// finished is left to run to its end and frees itself then.
template <class T>
class TaskBase {
public:
    using promise_type = TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    TaskBase() = default;
    explicit TaskBase(Handle h) : handle_(h) {}
    TaskBase(TaskBase&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    TaskBase& operator=(TaskBase&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~TaskBase() { Release(); }

    bool IsReady() const { return handle_ && handle_.promise().done; }
    bool Failed() const { return IsReady() && handle_.promise().error != nullptr; }

    bool await_ready() const noexcept { return IsReady(); }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().continuation = awaiting;
    }

protected:
    promise_type& Promise() const {
        auto& p = handle_.promise();
        if (p.error)
            std::rethrow_exception(p.error);
        return p;
    }

private:
    void Release() {
        if (!handle_)
            return;
        if (handle_.promise().done || ShuttingDown()) {
            handle_.destroy();
        } else {
            handle_.promise().detached = true;
            TrackDetached(handle_);
        }
        handle_ = {};
    }
    Handle handle_;
};
}  // namespace detail

// An asynchronous operation. It starts eagerly: calling it runs its first step at once. It can
// be awaited (a failure is rethrown at the co_await) or dropped and left to run to its end.
// Continuations of an awaiting coroutine run on the main thread, from the main-thread queue.
template <class T = void>
class [[nodiscard]] Task : public detail::TaskBase<T> {
public:
    using detail::TaskBase<T>::TaskBase;
    // The result of a finished task; rethrows its failure.
    T& Result() { return *this->Promise().value; }
    T await_resume() { return std::move(*this->Promise().value); }
};

template <>
class [[nodiscard]] Task<void> : public detail::TaskBase<void> {
public:
    using detail::TaskBase<void>::TaskBase;
    void Result() { Promise(); }
    void await_resume() { Promise(); }
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

// Starts a task and leaves it to run; a failure that nobody awaits goes to the error log.
template <class T>
void Detach(Task<T>&& task) {
    // One that failed inside the call has finished already and will not reach the log itself.
    if (task.Failed()) {
        try {
            task.Result();
        } catch (...) {
            detail::LogUnobservedFailure(std::current_exception());
        }
    }
    Task<T> dropped = std::move(task);
}

// The completion side of an operation that finishes later, such as a service call. Complete
// or Fail posts the waiting coroutine's continuation to the main-thread queue.
template <class T>
class Completion {
public:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> waiting;
        bool done = false;
    };

    Completion() : state_(std::make_shared<State>()) {}

    void Complete(T value) {
        if (state_->done)
            return;
        state_->value.emplace(std::move(value));
        Finish();
    }
    void Fail(std::exception_ptr error) {
        if (state_->done)
            return;
        state_->error = std::move(error);
        Finish();
    }
    bool Done() const { return state_->done; }

    // The task that finishes when this completion does.
    Task<T> GetTask() const { return Await(state_); }

private:
    struct Awaiter {
        explicit Awaiter(std::shared_ptr<State> s) : state(std::move(s)) {}
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { state->waiting = h; }
        T await_resume() {
            if (state->error)
                std::rethrow_exception(state->error);
            return std::move(*state->value);
        }
    };
    static Task<T> Await(std::shared_ptr<State> state) {
        Awaiter awaiter(std::move(state));
        T value = co_await awaiter;
        co_return value;
    }

    void Finish() {
        state_->done = true;
        if (auto h = std::exchange(state_->waiting, {}))
            detail::PostResume(h);
    }
    std::shared_ptr<State> state_;
};

// A failure that carries a message, as services report them.
class ServiceError : public std::exception {
public:
    explicit ServiceError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace engine

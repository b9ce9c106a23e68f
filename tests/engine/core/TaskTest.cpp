/*
 * Checks how tasks start, wait on a completion, pass on results and failures, and end when nobody
 * holds them. A completion stands for the outside event: completing or failing it queues the
 * waiting coroutine, and a frame of the runner then resumes it. Detached tasks belong to the
 * application, which counts them and logs their failures.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Task.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

Task<int> Later(Completion<int>& c) {
    // The await binds tighter than the plus, so 1 is added to the result: 41 becomes 42.
    co_return co_await c.GetTask() + 1;
}

Task<std::string> Catching(Completion<int>& c) {
    try {
        // A failure of c is thrown again first inside Later and then here, where the try block
        // catches it.
        co_await Later(c);
        co_return "no failure";
    } catch (const ServiceError& e) {
        co_return std::string("caught: ") + e.what();
    }
}

Task<> SetFlag(bool& flag) {
    flag = true;
    co_return;
}

struct TaskTest : ::testing::Test {
    testing_support::TestApp t;
    HeadlessRunner run{t.app};
};

TEST_F(TaskTest, StartsEagerlyAndFinishesAtOnceWithoutWaits) {
    bool flag = false;
    Task<> task = SetFlag(flag);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(task.IsReady());
}

TEST_F(TaskTest, ContinuationRunsFromTheMainThreadQueueNotInsideTheCompletion) {
    Completion<int> c;
    Task<int> task = Later(c);
    EXPECT_FALSE(task.IsReady());
    c.Complete(41);
    EXPECT_FALSE(task.IsReady()) << "the continuation must not run inside Complete";
    run.Frames(1);
    ASSERT_TRUE(task.IsReady());
    EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskTest, FailureReachesTheAwaitingCoAwait) {
    Completion<int> c;
    Task<std::string> task = Catching(c);
    c.Fail(std::make_exception_ptr(ServiceError("offline")));
    // The failure passes through two coroutines, Later and Catching, so more than one frame is
    // given.
    run.Frames(3);
    ASSERT_TRUE(task.IsReady());
    EXPECT_EQ(task.Result(), "caught: offline");
}

TEST_F(TaskTest, DroppedTaskRunsToItsEndAndUnobservedFailureIsLogged) {
    Completion<int> c;
    Detach(Later(c));
    EXPECT_EQ(t.app.DetachedTasks(), 1u);
    c.Fail(std::make_exception_ptr(ServiceError("lost")));
    run.Frames(2);
    EXPECT_EQ(t.app.DetachedTasks(), 0u);
    EXPECT_TRUE(t.app.Log().Contains("Unhandled error in task: lost"));
}

TEST_F(TaskTest, DroppedTaskThatFailedAtOnceIsLoggedToo) {
    // A service that refuses a request before anything is sent fails inside the call.
    Completion<int> refused;
    refused.Fail(std::make_exception_ptr(ServiceError("not initialised")));
    Detach(Later(refused));
    // No frame has run: the completion had failed before it was awaited, so the task ended and was
    // logged within Detach.
    EXPECT_TRUE(t.app.Log().Contains("Unhandled error in task: not initialised"));
    EXPECT_EQ(t.app.DetachedTasks(), 0u);
}

TEST_F(TaskTest, TaskThatNeverFinishesIsFreedWithItsApplication) {
    // On the heap so that it can go while the task still waits on it.
    auto* c = new Completion<int>();
    Detach(Later(*c));
    EXPECT_EQ(t.app.DetachedTasks(), 1u);
    delete c;  // the application's end frees the waiting coroutine (checked by the sanitizers)
}

TEST_F(TaskTest, DelayedJobsRunAfterTheirUnscaledDelay) {
    int ran = 0;
    t.app.GetTime().SetTimeScale(0);
    t.app.Queue().PostDelayed(0.05, [&] { ++ran; });
    // Two frames make 0.04 s, short of 0.05; the third makes 0.06. Scaled time stands still
    // throughout, so the delay must be counted in real frame time.
    HeadlessRunner(t.app, 0.02).Frames(2);
    EXPECT_EQ(ran, 0);
    HeadlessRunner(t.app, 0.02).Frames(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace

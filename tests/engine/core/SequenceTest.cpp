/*
 * Checks when sequences, the coroutines that a script starts, run and resume. The script writes an
 * event before or after its waits, so the number and order of events show how far a sequence has
 * come. Frames of 0.02 s turn the waits into countable frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

class Recorder : public Script {
public:
    std::vector<std::string> events;
    // The mark is taken by value because the coroutine lives on after the call; a reference to a
    // temporary string would dangle after the wait.
    Sequence WaitThenMark(double seconds, std::string mark) {
        events.push_back("start " + mark);
        co_await WaitSeconds{seconds};
        events.push_back(mark);
    }
    Sequence EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            // Written before the wait, so the first event needs no frame, and n events need n - 1
            // resumes.
            events.push_back("frame " + std::to_string(i));
            co_await NextFrame{};
        }
    }
};

struct SequenceTest : ::testing::Test {
    testing_support::TestApp t;
    HeadlessRunner run{t.app, 0.02};
    // Needs the active scene of t, so it must stay declared after it.
    Recorder& script = ActiveScene().CreateObject("Holder").AddComponent<Recorder>();
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartingCall) {
    script.StartSequence(script.WaitThenMark(1, "done"));
    ASSERT_EQ(script.events, std::vector<std::string>{"start done"});
}

TEST_F(SequenceTest, WaitEndsInTheFirstFrameInWhichItsSecondsHavePassed) {
    run.Frames(1);
    const double started = t.app.GetTime().Now();
    script.StartSequence(script.WaitThenMark(3, "done"));
    // 3 s at 0.02 s a frame is 150 frames; the 149th is still short of it.
    run.Frames(149);
    EXPECT_EQ(script.events.size(), 1u);
    run.Frames(1);
    ASSERT_EQ(script.events.size(), 2u);
    EXPECT_NEAR(t.app.GetTime().Now() - started, 3.0, 1e-9);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesEveryWait) {
    script.StartSequence(script.WaitThenMark(0.5, "done"));
    t.app.GetTime().SetTimeScale(0);
    run.Frames(500);
    EXPECT_EQ(script.events.size(), 1u);
    t.app.GetTime().SetTimeScale(1);
    // 0.5 s at 0.02 s a frame is 25 frames; one more leaves room for rounding.
    run.Frames(26);
    EXPECT_EQ(script.events.back(), "done");
}

TEST_F(SequenceTest, TimeScaleZeroHoldsZeroSecondAndNextFrameWaitsToo) {
    script.StartSequence(script.WaitThenMark(0, "zero"));
    script.StartSequence(script.EveryFrame(2));
    t.app.GetTime().SetTimeScale(0);
    run.Frames(10);
    // Both events come from the starting calls, before time was stopped. Ten frames add nothing,
    // even to the wait of 0 seconds.
    EXPECT_EQ(script.events, (std::vector<std::string>{"start zero", "frame 0"}));
    t.app.GetTime().SetTimeScale(1);
    run.Frames(1);
    EXPECT_EQ(script.events,
              (std::vector<std::string>{"start zero", "frame 0", "zero", "frame 1"}));
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    script.StartSequence(script.EveryFrame(3));
    EXPECT_EQ(script.events.size(), 1u);
    run.Frames(1);
    EXPECT_EQ(script.events.size(), 2u);
    // The next frame adds the third event and the one after it ends the loop; the rest find
    // nothing to resume.
    run.Frames(5);
    EXPECT_EQ(script.events.size(), 3u);
    EXPECT_EQ(script.RunningSequences(), 0u);
}

TEST_F(SequenceTest, SequenceEndsWithItsScene) {
    script.StartSequence(script.WaitThenMark(1, "never"));
    Handle<Recorder> handle(&script);
    t.app.Scenes().OpenEmpty("Next");
    // The script reference dangles from here on, so the test asks the handle.
    EXPECT_FALSE(handle);
    run.Frames(100);  // nothing resumes into the destroyed script
}

}  // namespace

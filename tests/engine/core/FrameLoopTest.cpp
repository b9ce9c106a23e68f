/*
 * Drives whole frames of a given length and checks how many fixed steps they make. A counting
 * system joins the application, the first frame of every case runs at that case's time scale, and
 * a normal frame of 0.02 s then shows that exactly one more step follows.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

// Counts the fixed steps of every frame.
struct StepCounter : FrameSystem {
    explicit StepCounter(Application& a) : app(a) { app.AddSystem(this); }
    ~StepCounter() override { app.RemoveSystem(this); }
    void FixedStep(double) override { ++steps; }
    Application& app;
    int steps = 0;
};

TEST(FrameLoop, MissedFixedStepsAreCappedPerFrameAndTheRestIsDropped) {
    const struct {
        const char* name;
        double interval;
        double timeScale;
        int steps;  // in the first frame
    } cases[] = {
        {"a frame of one step", 0.02, 1, 1},
        {"the longest frame the window loop passes on", 0.1, 1, 5},
        {"a long stall", 10.0, 1, Application::kMaxFixedStepsPerFrame},
        {"a large time scale", 0.1, 10, Application::kMaxFixedStepsPerFrame},
        {"time stopped", 10.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestApp t;
        // Declared after t so that it is destroyed first: its destructor still calls RemoveSystem
        // on the application.
        StepCounter counter(t.app);
        t.app.GetTime().SetTimeScale(c.timeScale);
        // Steps are 0.02 s of scaled time, so 0.1 s at scale 1 gives 5. At scale 10 it is 1 s, or
        // 50 steps' worth, which the cap cuts.
        t.app.Frame(c.interval);
        EXPECT_EQ(counter.steps, c.steps);
        EXPECT_DOUBLE_EQ(t.app.GetTime().Now(), c.interval * c.timeScale)
            << "game time moves by the whole frame";
        // What was dropped does not come back in the next frames.
        t.app.GetTime().SetTimeScale(1);
        t.app.Frame(0.02);
        EXPECT_EQ(counter.steps, c.steps + 1);
    }
}

}  // namespace

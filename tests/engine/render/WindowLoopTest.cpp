// The frame loop in a real window: pacing, event routing and closing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/DemoTexture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiInput.h"
#include "support/Display.h"
#include "support/SdlEvents.h"
#include "support/TestApp.h"
#include "support/TestScenes.h"

using namespace engine;
using testing_support::PushClick;

namespace {

// Runs `step` after every frame's update, with the frame's number (1 for the first).
class EachFrame : public FrameSystem {
public:
    // Registers itself with the app, so the app has to outlive it. The tests keep it as a local,
    // which goes before the fixture's app does.
    EachFrame(Application& app, std::function<void(long)> step)
        : app_(app), step_(std::move(step)) {
        app_.AddSystem(this);
    }
    ~EachFrame() override { app_.RemoveSystem(this); }
    void AfterUpdate() override { step_(app_.GetTime().FrameCount()); }

private:
    Application& app_;
    std::function<void(long)> step_;
};

// SDL copies the event into its queue, so a local one is enough. All fields but the type stay
// zero.
void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

// A count of 0 sets no limit: the loop then runs until the window is closed.
WindowLoopOptions SmallWindow(int frames) {
    WindowLoopOptions o;
    o.window.width = 135;
    o.window.height = 240;
    o.frames = frames;
    return o;
}

TEST(FrameDelta, StallsAreCutToATenthOfASecond) {
    EXPECT_DOUBLE_EQ(ClampFrameDelta(0.016), 0.016);
    EXPECT_DOUBLE_EQ(ClampFrameDelta(3.5), kMaxFrameDelta);
    // A clock that steps back gives a delta of 0, so time never runs backwards.
    EXPECT_DOUBLE_EQ(ClampFrameDelta(-0.01), 0);
    EXPECT_DOUBLE_EQ(FrameBudget(60), 1.0 / 60);
    // A rate of 0 gives a budget of 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(FrameBudget(0), 0);
}

struct WindowLoopTest : ::testing::Test {
    void SetUp() override { REQUIRE_DISPLAY(); }
    testing_support::TestApp t;
    std::string error;
};

TEST_F(WindowLoopTest, ForwardsWindowEventsAndStopsWhenTheWindowCloses) {
    t.app.Scenes().OpenEmpty("Test");
    std::vector<Uint32> seen;
    t.app.Get<RenderSystem>().SetEventHandler([&](const SDL_Event& e) { seen.push_back(e.type); });
    // Both events are queued after the update of frame 2, so the loop meets them before a third
    // frame. The user event goes in first and is therefore handed on before the quit ends the
    // loop.
    EachFrame pusher(t.app, [](long frame) {
        if (frame == 2) {
            Push(SDL_USEREVENT);
            Push(SDL_QUIT);
        }
    });
    EXPECT_EQ(RunWindowLoop(t.app, SmallWindow(0), error), 0) << error;
    EXPECT_EQ(t.app.GetTime().FrameCount(), 2) << "the close ends the loop before the next frame";
    EXPECT_NE(std::find(seen.begin(), seen.end(), SDL_USEREVENT), seen.end());
    EXPECT_EQ(std::find(seen.begin(), seen.end(), SDL_QUIT), seen.end())
        << "closing is the loop's own";
    EXPECT_STREQ(t.app.Get<RenderSystem>().GetRenderer().Name(), "null")
        << "the OpenGL renderer goes with its window";
}

TEST_F(WindowLoopTest, PacesFramesToTheTargetRateAndPassesTheRealTime) {
    t.app.Scenes().OpenEmpty("Test");
    t.app.GetTime().SetTargetFrameRate(25);
    std::vector<double> deltas;
    // The unscaled delta is recorded, as pacing is about real time and not the game's time scale.
    EachFrame record(t.app, [&](long) { deltas.push_back(t.app.GetTime().UnscaledDeltaTime()); });
    ASSERT_EQ(RunWindowLoop(t.app, SmallWindow(4), error), 0) << error;
    ASSERT_EQ(deltas.size(), 4u);
    for (double d : deltas) {
        // 1 / 25 of a second is 0.04; the small allowance is for rounding. Only the cap bounds it
        // from above, since a busy machine may take longer.
        EXPECT_GE(d, 0.04 - 1e-6) << "a frame lasts at least its share of a second";
        EXPECT_LE(d, kMaxFrameDelta);
    }
}

TEST_F(WindowLoopTest, AClickInTheWindowReachesTheUiButton) {
    testing_support::UseTestScenes(t.app);
    ASSERT_TRUE(t.app.Scenes().OpenFirst("EngineDemo"));
    auto& render = t.app.Get<RenderSystem>();
    render.SetOverlayBuilder(BuildUiDrawList);
    // The loop passes window events only to this handler, so without it the click would not reach
    // the UI.
    render.SetEventHandler([this](const SDL_Event& e) { t.app.Get<ui::UiInput>().HandleEvent(e); });
    DemoTexture* demo = t.app.Scenes().Find("DemoCube")->GetComponent<DemoTexture>();
    ASSERT_NE(demo, nullptr);
    // A copy, since the click changes the component's own colour.
    const Color before = demo->colorA;
    EachFrame pusher(t.app, [this](long frame) {
        if (frame != 2)
            return;
        // The button's place depends on the window's size, so it is worked out inside a running
        // frame. The click goes in at frame 2 of 4, which leaves frames to handle it.
        const auto& input = t.app.Get<ui::UiInput>();
        const auto rect = ScreenRect(*t.app.Scenes().Find("DemoButton"), input.WindowWidth(),
                                     input.WindowHeight());
        ASSERT_TRUE(rect);
        PushClick(rect->x + rect->w / 2, rect->y + rect->h / 2);
    });
    ASSERT_EQ(RunWindowLoop(t.app, SmallWindow(4), error), 0) << error;
    EXPECT_NE(demo->colorA, before) << "the button's click swapped the demo colours";
}

}  // namespace

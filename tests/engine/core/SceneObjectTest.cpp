/*
 * Checks the life of scene objects and their scripts, from creation, start and update through
 * cloning and scene changes to destruction. Most tests share a fixture whose runner drives the
 * application frame by frame. The shutdown tests instead build the application in an inner block,
 * so that leaving the block is the step under test, and then read a static count that outlives the
 * objects. The last test checks that a failed load leaves the current scene in place.
 */
#include <gtest/gtest.h>

#include "engine/core/MethodTable.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Task.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

class Counter : public Copyable<Counter, Script> {
public:
    int created = 0, started = 0, updates = 0;
    void OnCreate() override { ++created; }
    void OnStart() override { ++started; }
    void OnUpdate() override { ++updates; }
};

struct SceneObjectTest : ::testing::Test {
    testing_support::TestApp t;
    // Built from t.app, so it must stay declared after t.
    HeadlessRunner run{t.app};
};

TEST_F(SceneObjectTest, FindByNameSkipsInactiveObjectsAndInactiveParents) {
    SceneObject& parent = CreateObject("Menu");
    SceneObject& child = parent.CreateChild("TextTitle");
    EXPECT_EQ(FindObject("TextTitle"), &child);
    parent.SetActive(false);
    EXPECT_EQ(FindObject("TextTitle"), nullptr);
    // Switching the parent off leaves the child's own flag as it was; the lookup goes by the state
    // of the whole hierarchy.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    child.SetActive(false);
    EXPECT_EQ(FindObject("TextTitle"), nullptr);
}

TEST_F(SceneObjectTest, HandlesTestEmptyOnceDestroyed) {
    SceneObject& o = CreateObject("Cube");
    Counter& c = o.AddComponent<Counter>();
    Handle<SceneObject> ho(o);
    Handle<Counter> hc(c);
    // A handle to the base class made from another handle must empty together with it.
    Handle<Component> base(hc);
    EXPECT_TRUE(ho && hc && base);
    o.Destroy();
    // No frame has run since Destroy, so handles have to go empty inside that call.
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(base);
    run.Frames(1);  // memory goes at the frame's end; handles stay empty
    EXPECT_FALSE(ho);
    EXPECT_EQ(FindObject("Cube"), nullptr);
}

TEST_F(SceneObjectTest, MomentsRunInOrderAndOnlyWhileActive) {
    SceneObject& o = CreateObject("Obj");
    Counter& c = o.AddComponent<Counter>();
    EXPECT_EQ(c.created, 1);
    // Creation runs inside AddComponent, while the start waits for a frame. Two frames then give
    // one start and two updates.
    EXPECT_EQ(c.started, 0);
    run.Frames(2);
    EXPECT_EQ(c.started, 1);
    EXPECT_EQ(c.updates, 2);
    o.SetActive(false);
    run.Frames(3);
    EXPECT_EQ(c.updates, 2);
}

TEST_F(SceneObjectTest, ComponentsOfAnInactiveObjectAreCreatedWhenItFirstBecomesActive) {
    SceneObject& o = CreateObject("Later");
    o.SetActive(false);
    Counter& c = o.AddComponent<Counter>();
    EXPECT_EQ(c.created, 0);
    o.SetActive(true);
    EXPECT_EQ(c.created, 1);
}

TEST_F(SceneObjectTest, CloneBecomesLastChildAndKeepsLocalPlacement) {
    SceneObject& list = CreateObject("Content");
    list.CreateChild("Existing");
    SceneObject& row = CreateObject("Row");
    row.GetTransform().localPosition = {1, 2, 3};
    row.CreateChild("Label");
    // Switched off before the counter is added, so the original's count stays 0. The 1 seen at the
    // end can then come only from the copy's own creation, which waits until the copy becomes
    // active.
    row.SetActive(false);
    row.AddComponent<Counter>();
    SceneObject& copy = Clone(row, &list);
    // The list already has a child, so back() tells appending apart from inserting at the front.
    ASSERT_EQ(list.Children().back(), &copy);
    EXPECT_EQ(copy.GetTransform().localPosition, (Vec3{1, 2, 3}));
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_NE(copy.FindChild("Label"), nullptr);
    ASSERT_NE(copy.GetComponent<Counter>(), nullptr);
    copy.SetActive(true);
    EXPECT_EQ(copy.GetComponent<Counter>()->created, 1);
}

TEST_F(SceneObjectTest, KeptObjectsSurviveASceneChange) {
    SceneObject& music = CreateObject("Music");
    SceneObject& other = CreateObject("Other");
    Handle<SceneObject> hm(music), ho(other);
    music.KeepAcrossLoads();
    t.app.Scenes().OpenEmpty("Next");
    // Read straight after OpenEmpty with no frame between: the old scene's objects are gone when
    // the call returns.
    EXPECT_TRUE(hm);
    EXPECT_FALSE(ho);
    EXPECT_EQ(FindObject("Music"), hm.Get());
}

TEST_F(SceneObjectTest, RepeatingCallsRunByMethodNameInGameTime) {
    // Registered through the scene file registry in real components; here by hand.
    MethodTable::Register(typeid(Counter), "Tick",
                          [](Component& c) { ++static_cast<Counter&>(c).created; });
    SceneObject& o = CreateObject("Ticker");
    Counter& c = o.AddComponent<Counter>();
    // Half a second a frame, in place of the fixture's runner. The period counts from the
    // InvokeRepeating call: the first call comes in frame 1 at 0.5 s, the second in frame 4 at 2.0
    // s and not at 2.5 s.
    HeadlessRunner r(t.app, 0.5);
    c.InvokeRepeating("Tick", 0, 2);
    r.Frames(1);
    EXPECT_EQ(c.created, 2);  // 1 from creation, 1 from the first call after a delay of 0
    r.Frames(2);              // 1.5 s
    EXPECT_EQ(c.created, 2);
    r.Frames(1);  // 2.0 s: the second call
    EXPECT_EQ(c.created, 3);
}

// Counts how many of its kind were told that they go.
class Goner : public Script {
public:
    // Static because it is read after the scripts are gone. It carries over between tests, so a
    // test must set it to 0 first.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

// On its way out it leaves something behind: a new root object, or a new child of its parent.
class Replacer : public Script {
public:
    bool asSibling = false;
    void OnDestroy() override {
        // A root object has no parent, and then the new object becomes a root even if asSibling is
        // set.
        SceneObject* parent = Object().Parent();
        SceneObject& made =
            asSibling && parent ? parent->CreateChild("Left") : CreateObject("Left");
        made.AddComponent<Goner>();
    }
};

TEST(SceneObjectShutdownTest, ObjectsMadeWhileTheirSceneGoesGoToo) {
    Goner::destroyed = 0;
    {
        testing_support::TestApp t;
        // Enough of each that the lists being walked must grow while they are walked.
        for (int i = 0; i < 20; ++i)
            CreateObject("Root").AddComponent<Replacer>();
        SceneObject& list = CreateObject("List");
        for (int i = 0; i < 20; ++i)
            list.CreateChild("Row").AddComponent<Replacer>().asSibling = true;
    }
    // 20 roots and 20 rows leave one object each. All 40 must be told that they go, though they
    // were made during the teardown.
    EXPECT_EQ(Goner::destroyed, 40);
}

// A script that waits in a sequence for ever, and is told when it goes.
class Looper : public Goner {
public:
    // It has no end of its own, so a started loop is still waiting when its script is destroyed.
    Sequence Loop() {
        for (;;)
            co_await WaitSeconds{0.1};
    }
};

Task<int> Await(Completion<int>& c) {
    co_return co_await c.GetTask();
}

TEST(SceneObjectShutdownTest, EndingWithRunningSequencesTasksAndKeptObjectsIsClean) {
    Goner::destroyed = 0;
    // Declared outside the block so that they outlive the application: the waiting tasks hold
    // references to them.
    Completion<int> never, finished;
    {
        testing_support::TestApp t;
        HeadlessRunner run{t.app, 0.02};
        SceneObject& kept = CreateObject("Music");
        Looper& music = kept.CreateChild("Player").AddComponent<Looper>();
        music.StartSequence(music.Loop());
        kept.KeepAcrossLoads();
        Looper& local = CreateObject("Stand").AddComponent<Looper>();
        local.StartSequence(local.Loop());
        Detach(Await(never));
        Detach(Await(finished));
        // 10 frames of 0.02 s are 0.2 s, so the 0.1 s waits have ended and begun again before the
        // shutdown.
        run.Frames(10);
        finished.Complete(1);  // its continuation is still queued when the application ends
        // Completing does not end the task by itself. Its continuation needs another frame, so
        // both tasks still count.
        EXPECT_EQ(t.app.DetachedTasks(), 2u);
    }
    EXPECT_EQ(Goner::destroyed, 2) << "kept and scene scripts are both told that they go";
}

}  // namespace

namespace {

TEST(SceneLoadTest, LoadingASceneThatDoesNotExistIsLoggedAndTheCurrentSceneStays) {
    testing_support::TestApp t;
    engine::Scene& current = t.app.Scenes().OpenEmpty("Current");
    engine::SceneObject& kept = current.CreateObject("StillHere");
    t.app.Scenes().Load("NoSuchScene");
    engine::HeadlessRunner(t.app).Frames(2);
    // Addresses are compared, so a new scene with the same name would not pass.
    EXPECT_EQ(&t.app.Scenes().Active(), &current);
    EXPECT_FALSE(kept.IsDestroyed());
    EXPECT_FALSE(t.app.Scenes().LoadPending());
    EXPECT_TRUE(
        t.app.Log().Contains("Scene NoSuchScene cannot be loaded; the current scene stays"));
    EXPECT_TRUE(t.app.Log().ContainsPrefix("Scene file not found: "));
}

}  // namespace

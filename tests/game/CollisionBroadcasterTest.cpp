#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CollisionBroadcaster.h"
#include "UtilsCube.h"
#include "engine/physics/Primitives.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

struct CollisionBroadcasterTest : ::testing::Test {
    testing_support::TestApp t;
    HeadlessRunner run{t.app, 0.02};
    SceneObject& stand = CreateCubePrimitive("Stand");
    SceneObject& cube = UtilsCube::CreateCube("CubeScreen", 0.7f);

    void SetUp() override {
        stand.GetTransform().localScale = {10, 1, 5};
        cube.GetTransform().localScale = {6.3f, 3.54375f, 2.5f};
        cube.GetTransform().localPosition = {0, 15, 0};
    }
};

TEST_F(CollisionBroadcasterTest, PassesOnEveryLandingOfABouncingCube) {
    auto& broadcaster = cube.AddComponent<CollisionBroadcaster>();
    broadcaster.onCollision = std::make_shared<Event<const Touch&>>();
    std::vector<std::string> heard;
    broadcaster.onCollision->AddListener(
        [&](const Touch& touch) { heard.push_back(touch.OtherObject()->Name()); });
    run.Seconds(8);
    ASSERT_GE(heard.size(), 2u);  // the landing and at least one bounce
    for (const auto& name : heard)
        EXPECT_EQ(name, "Stand");
}

TEST_F(CollisionBroadcasterTest, WithoutAnEventTouchesAreIgnored) {
    auto& silent = cube.AddComponent<CollisionBroadcaster>();
    run.Seconds(6);  // lands and bounces to rest with no event set
    EXPECT_FALSE(silent.onCollision);

    // An event assigned later hears the touches from then on only.
    silent.onCollision = std::make_shared<Event<const Touch&>>();
    int heard = 0;
    silent.onCollision->AddListener([&](const Touch&) { ++heard; });
    run.Seconds(3);
    EXPECT_EQ(heard, 0);  // resting on the stand: no new touch
    cube.GetTransform().localPosition = {0, 15, 0};
    run.Seconds(3);
    EXPECT_GE(heard, 1);
}

}  // namespace

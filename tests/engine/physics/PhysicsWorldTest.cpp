/*
 * Checks rigid bodies, colliders, materials and touches by building small scenes and running them
 * frame by frame. Most tests drop a cube onto a static stand, then read the transforms,
 * velocities, contacts and body count that the physics world leaves behind. Bodies are made, moved
 * and removed when a frame steps the world, so a change made by code often needs a frame before it
 * shows. The last test builds its objects from scene file text instead of the fixture's helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Primitives.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/SceneFile.h"
#include "support/TestApp.h"

using namespace engine;

namespace {

constexpr Freeze kVerticalOnly = Freeze::PositionX | Freeze::PositionZ | Freeze::Rotation;
// Half the stand's height of 1, as the stand is centred on the origin.
constexpr float kStandTop = 0.5f;
constexpr float kCubeHeight = 3.54375f;

// Records every touch its object is told of, with the scaled time it came at.
class TouchLog : public Component {
public:
    // The name is copied, so an entry can still be read after the other object is destroyed.
    struct Entry {
        std::string other;
        double time;
    };
    std::vector<Entry> touches;
    void OnTouchStarted(const Touch& touch) override {
        touches.push_back({touch.OtherObject()->Name(), Application::Current().GetTime().Now()});
    }
};

struct PhysicsWorldTest : ::testing::Test {
    testing_support::TestApp t;
    HeadlessRunner run{t.app, 0.02};

    // A static stand 10 x 1 x 5 whose top lies at y = 0.5.
    SceneObject& MakeStand(std::shared_ptr<PhysicsMaterial> material = nullptr) {
        SceneObject& stand = CreateCubePrimitive("Stand");
        stand.GetTransform().localScale = {10, 1, 5};
        stand.GetComponent<BoxCollider>()->material = std::move(material);
        return stand;
    }
    // A frame-sized cube of mass 1 at (0, 15, 0) that may only move up and down.
    SceneObject& MakeCube(float bounciness, std::string name = "Cube") {
        SceneObject& cube = CreateCubePrimitive(std::move(name));
        cube.GetTransform().localScale = {6.3f, kCubeHeight, 2.5f};
        cube.GetTransform().localPosition = {0, 15, 0};
        auto& body = cube.AddComponent<RigidBody>();
        body.SetConstraints(kVerticalOnly);
        // Every cube gets a material of its own, so a test can change one without affecting
        // another cube made here.
        auto material = std::make_shared<PhysicsMaterial>();
        material->bounciness = bounciness;
        material->frictionCombine = CombineMode::Minimum;
        material->bounceCombine = CombineMode::Average;
        cube.GetComponent<BoxCollider>()->material = material;
        return cube;
    }
    // The position is the cube's centre, so it rests half its height above the stand: 0.5 +
    // 3.54375 / 2 = 2.271875.
    float RestHeight() const { return kStandTop + kCubeHeight / 2; }
    PhysicsWorld& World() { return t.app.Get<PhysicsWorld>(); }
};

TEST_F(PhysicsWorldTest, DroppedCubeBouncesReportsEachLandingAndComesToRest) {
    auto& standLog = MakeStand().AddComponent<TouchLog>();
    SceneObject& cube = MakeCube(0.7f);
    auto& cubeLog = cube.AddComponent<TouchLog>();

    // Highest point between the first and the second landing: the first bounce.
    float bounceTop = 0;
    ASSERT_TRUE(run.Until([&] { return !cubeLog.touches.empty(); }, 200));
    const double firstLanding = cubeLog.touches[0].time;
    EXPECT_GT(firstLanding, 1.0);  // a fall of about 11 units takes about 1.5 s
    EXPECT_LT(firstLanding, 2.0);
    run.Until(
        [&] {
            // The condition also records the height, since it is asked again as the run goes on
            // until the second touch.
            bounceTop = std::max(bounceTop, cube.GetTransform().localPosition.y);
            return cubeLog.touches.size() >= 2;
        },
        300);
    EXPECT_GT(bounceTop, RestHeight() + 0.5f);

    run.Seconds(6);
    const Vec3 rest = cube.GetTransform().localPosition;
    EXPECT_NEAR(rest.y, RestHeight(), 0.03f);
    EXPECT_FLOAT_EQ(rest.x, 0);
    EXPECT_FLOAT_EQ(rest.z, 0);
    EXPECT_LT(cube.GetComponent<RigidBody>()->LinearVelocity().Length(), 0.01f);

    // Each landing is told once to both sides; resting on the stand tells nothing more.
    ASSERT_GE(cubeLog.touches.size(), 2u);
    // The number of bounces is not fixed by the test. It must match on both sides and stay the
    // same during the rest that follows.
    const std::size_t landings = cubeLog.touches.size();
    for (const auto& touch : cubeLog.touches)
        EXPECT_EQ(touch.other, "Stand");
    ASSERT_EQ(standLog.touches.size(), landings);
    for (const auto& touch : standLog.touches)
        EXPECT_EQ(touch.other, "Cube");
    run.Seconds(3);
    EXPECT_EQ(cubeLog.touches.size(), landings);
}

TEST_F(PhysicsWorldTest, ImpulsesBackAndDownOnACubeFreedButForXSendItOffTheStand) {
    MakeStand();
    SceneObject& cube = MakeCube(0.7f);
    // Lets the cube come to rest first, so that the impulses act on a standing cube.
    run.Seconds(6);
    auto& body = *cube.GetComponent<RigidBody>();
    body.SetConstraints(Freeze::PositionX);
    // Back points towards negative Z. On a mass of 1 an impulse of 100 gives a speed of 100, far
    // more than needed to clear the stand within the run.
    body.AddImpulse(Vec3::Back() * 100);
    run.Seconds(0.4);
    body.AddImpulse(Vec3::Down() * 7);
    run.Seconds(1);
    const Vec3 p = cube.GetTransform().localPosition;
    EXPECT_LT(p.z, -20);            // far behind the stand's back edge at z = -2.5
    EXPECT_LT(p.y, kStandTop - 2);  // and falling
    EXPECT_FLOAT_EQ(p.x, 0);        // X stays frozen
    // The downward impulse alone gives -7, and gravity adds to it once the cube is in the air.
    EXPECT_LT(body.LinearVelocity().y, -7);
}

TEST_F(PhysicsWorldTest, ConstraintsMaskVelocitiesAndImpulsesAndChangeAtOnce) {
    // No stand is made here, so the cube falls freely for the whole test.
    SceneObject& cube = MakeCube(0);
    auto& body = *cube.GetComponent<RigidBody>();
    // Given before the body exists: kept, masked, applied at the first step.
    body.SetLinearVelocity({3, 1, 3});
    body.SetAngularVelocity({1, 1, 1});
    EXPECT_FALSE(body.HasBody());
    run.Frames(1);
    ASSERT_TRUE(body.HasBody());
    // Of the velocity {3, 1, 3} the constraints let just Y through; the turning is dropped
    // altogether.
    EXPECT_FLOAT_EQ(body.LinearVelocity().x, 0);
    EXPECT_FLOAT_EQ(body.LinearVelocity().z, 0);
    EXPECT_EQ(body.AngularVelocity(), Vec3::Zero());
    body.AddImpulse({5, 0, 5});
    // With the frame above these are 11 steps: the upward 1 less 11 x 0.02 x 9.81 leaves about
    // -1.16, which satisfies the check on -1 below.
    run.Frames(10);
    EXPECT_FLOAT_EQ(cube.GetTransform().localPosition.x, 0);
    EXPECT_FLOAT_EQ(cube.GetTransform().localPosition.z, 0);
    EXPECT_EQ(cube.GetTransform().localRotation, Quat::Identity());

    // The fall limit's freeze of Y alone: the fall stops in the same step, X and Z come free.
    ASSERT_LT(body.LinearVelocity().y, -1);
    body.SetConstraints(Freeze::PositionY);
    // No frame runs between the call and this check, so the velocity has to be cleared by
    // SetConstraints itself.
    EXPECT_FLOAT_EQ(body.LinearVelocity().y, 0);
    const float heldAt = cube.GetTransform().localPosition.y;
    body.AddImpulse({2, 0, 0});
    // An impulse of 2 on a mass of 1 gives a speed of 2; 25 frames of 0.02 s are 0.5 s, so X ends
    // near 1.
    run.Frames(25);
    EXPECT_FLOAT_EQ(cube.GetTransform().localPosition.y, heldAt);
    EXPECT_NEAR(cube.GetTransform().localPosition.x, 1.0f, 0.05f);

    // Back to vertical only: X is held where it is, the fall resumes.
    body.SetConstraints(kVerticalOnly);
    // X was still moving at about 2 when it was frozen, so an unchanged value shows that its speed
    // was dropped too.
    const float x = cube.GetTransform().localPosition.x;
    // From rest, ten steps fall by about 0.2, clearly more than the 0.1 asked for below.
    run.Frames(10);
    EXPECT_FLOAT_EQ(cube.GetTransform().localPosition.x, x);
    EXPECT_LT(cube.GetTransform().localPosition.y, heldAt - 0.1f);
}

TEST_F(PhysicsWorldTest, ContactCombinesMinimumFrictionAndAverageBounciness) {
    auto standMaterial = std::make_shared<PhysicsMaterial>();
    standMaterial->bounciness = 0.1f;
    standMaterial->staticFriction = standMaterial->dynamicFriction = 0.5f;
    MakeStand(standMaterial);
    SceneObject& cube = MakeCube(0.7f);
    // A reference to the material the collider already holds, so these changes reach the contact
    // without setting it again.
    auto& material = *cube.GetComponent<BoxCollider>()->material;
    material.staticFriction = 0.9f;
    material.dynamicFriction = 0.2f;
    run.Seconds(6);

    auto contacts = World().Contacts();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_GE(contacts[0].points, 1);
    EXPECT_FLOAT_EQ(contacts[0].bounciness, 0.4f);  // (0.7 + 0.1) / 2
    EXPECT_FLOAT_EQ(contacts[0].friction, 0.5f);    // resting: min(0.9, 0.5) of static friction

    // Sliding along X: dynamic friction, min(0.2, 0.5).
    auto& body = *cube.GetComponent<RigidBody>();
    // Frees X so that the cube can slide, and keeps it from tipping over.
    body.SetConstraints(Freeze::PositionZ | Freeze::Rotation);
    body.SetLinearVelocity({2, 0, 0});
    // One frame is enough to renew the contact, and friction takes little of the speed of 2 in it,
    // so the cube is still sliding when it is read.
    run.Frames(1);
    contacts = World().Contacts();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_FLOAT_EQ(contacts[0].friction, 0.2f);
}

TEST(CombineValuesTest, EachModeAndTheLaterModeWinsOverTheEarlier) {
    struct Case {
        CombineMode a, b;
        float expected;
    };
    // 0.2 and 0.8 give a different result in every mode: 0.5 as average, 0.2 as minimum, 0.16 as
    // product, 0.8 as maximum. The number therefore shows which mode was used when the two sides
    // differ.
    const Case cases[] = {
        {CombineMode::Average, CombineMode::Average, 0.5f},
        {CombineMode::Minimum, CombineMode::Minimum, 0.2f},
        {CombineMode::Multiply, CombineMode::Multiply, 0.16f},
        {CombineMode::Maximum, CombineMode::Maximum, 0.8f},
        {CombineMode::Average, CombineMode::Minimum, 0.2f},
        {CombineMode::Maximum, CombineMode::Minimum, 0.8f},
        {CombineMode::Multiply, CombineMode::Average, 0.16f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(CombineValues(0.2f, c.a, 0.8f, c.b), c.expected);
        // The same pair with its sides swapped: the result must not depend on which collider comes
        // first.
        EXPECT_FLOAT_EQ(CombineValues(0.8f, c.b, 0.2f, c.a), c.expected);
    }
}

TEST_F(PhysicsWorldTest, PlacementSetByCodeTeleportsTheBodyAndKeepsItsVelocity) {
    SceneObject& cube = MakeCube(0);
    auto& body = *cube.GetComponent<RigidBody>();
    // The helper freezes rotation, which would drop the spin set next.
    body.SetConstraints(Freeze::None);
    body.SetAngularVelocity({0, 2, 0});
    run.Seconds(1);
    const Vec3 before = body.LinearVelocity();
    // Read just before the move, so the later check compares with the actual spin and not with the
    // 2 that was set.
    const float spin = body.AngularVelocity().y;
    ASSERT_LT(before.y, -9);
    ASSERT_NE(cube.GetTransform().localRotation, Quat::Identity());

    cube.GetTransform().localPosition = {0, 15, 0};
    cube.GetTransform().localRotation = Quat::Identity();
    run.Frames(1);
    const float step = 0.02f;
    // Gravity changes the speed first and the new speed then moves the body. From about -9.81 the
    // speed becomes -10.006, which over 0.02 s takes Y from 15 to about 14.8.
    EXPECT_NEAR(cube.GetTransform().localPosition.y, 15 + (before.y - 9.81f * step) * step, 1e-3f);
    EXPECT_NEAR(body.LinearVelocity().y, before.y - 9.81f * step, 1e-3f);
    EXPECT_NEAR(body.AngularVelocity().y, spin, 0.01f);
}

TEST_F(PhysicsWorldTest, ColliderFollowsItsObjectsScaleAndAStaticColliderFollowsCode) {
    SceneObject& stand = MakeStand();
    SceneObject& cube = MakeCube(0);
    run.Seconds(4);
    EXPECT_NEAR(cube.GetTransform().localPosition.y, RestHeight(), 0.03f);

    // A taller cube stands taller; a stand moved by code carries the cube down with it.
    cube.GetTransform().localScale = {2, 6, 2};
    run.Seconds(3);
    // The height is now 6, so the centre lies 3 above the stand's top: 3.5.
    EXPECT_NEAR(cube.GetTransform().localPosition.y, kStandTop + 3, 0.03f);
    stand.GetTransform().localPosition = {0, -4, 0};
    run.Seconds(3);
    // The top went down by 4 to -3.5, and the centre 3 above it is at -0.5. The cube has to fall
    // after the stand and not stay asleep in the air.
    EXPECT_NEAR(cube.GetTransform().localPosition.y, kStandTop - 4 + 3, 0.03f);
    // Physics must not write a position back to a static object.
    EXPECT_EQ(stand.GetTransform().localPosition, (Vec3{0, -4, 0}));
}

TEST_F(PhysicsWorldTest, TimeScaleZeroStopsPhysicsAndTouches) {
    auto& log = MakeStand().AddComponent<TouchLog>();
    SceneObject& cube = MakeCube(0);
    // One second falls about 5 units of the nearly 13 to the stand, so the cube is in mid-air when
    // time stops.
    run.Seconds(1);
    t.app.GetTime().SetTimeScale(0);
    const Vec3 held = cube.GetTransform().localPosition;
    run.Seconds(3);
    // Compared exactly, because no step may run at all at time scale 0.
    EXPECT_EQ(cube.GetTransform().localPosition, held);
    EXPECT_TRUE(log.touches.empty());
    t.app.GetTime().SetTimeScale(1);
    run.Seconds(2);
    // With a bounciness of 0 the cube lands once and stays in touch.
    EXPECT_EQ(log.touches.size(), 1u);
}

TEST_F(PhysicsWorldTest, DestroyedInactiveAndUnloadedObjectsLoseTheirBodies) {
    SceneObject& stand = MakeStand();
    SceneObject& cube = MakeCube(0);
    SceneObject& other = MakeCube(0, "Other");
    other.GetTransform().localPosition = {0, 25, 0};
    run.Seconds(2);
    EXPECT_EQ(World().BodyCount(), 3u);

    // Destroyed in the middle of a touch; then the falling cube lands on the stand instead.
    cube.Destroy();
    // Added after the first cube has landed and gone, so that landing is not in the log.
    auto& log = stand.AddComponent<TouchLog>();
    run.Seconds(3);
    EXPECT_EQ(World().BodyCount(), 2u);
    ASSERT_EQ(log.touches.size(), 1u);
    EXPECT_EQ(log.touches[0].other, "Other");

    // An inactive object has no body; active again, it has a new one and touches anew.
    other.SetActive(false);
    run.Frames(1);
    // What remains is the body of the stand.
    EXPECT_EQ(World().BodyCount(), 1u);
    other.SetActive(true);
    run.Seconds(1);
    EXPECT_EQ(World().BodyCount(), 2u);
    // The cube did not move while inactive, but its new body begins a new contact, so a second
    // touch is told.
    EXPECT_EQ(log.touches.size(), 2u);

    // Without its RigidBody the cube is a static collider that stays where it is.
    other.GetComponent<RigidBody>()->Destroy();
    other.GetTransform().localPosition = {0, 10, 0};
    run.Seconds(1);
    EXPECT_EQ(other.GetTransform().localPosition, (Vec3{0, 10, 0}));

    t.app.Scenes().OpenEmpty("Next");
    run.Frames(1);
    EXPECT_EQ(World().BodyCount(), 0u);
}

TEST_F(PhysicsWorldTest, ClonedCubeTakesTheSettingsAndGetsABodyOfItsOwn) {
    SceneObject& cube = MakeCube(0.7f);
    run.Frames(5);
    SceneObject& copy = Clone(cube, nullptr);
    // 20 units to the side, well clear of the original's width of 6.3, so the two cubes cannot
    // touch.
    copy.GetTransform().localPosition = {20, 15, 0};
    auto& body = *copy.GetComponent<RigidBody>();
    EXPECT_FALSE(body.HasBody());
    EXPECT_EQ(body.Constraints(), kVerticalOnly);
    // Pointers are compared: the copy shares the material, so a change to it affects both cubes.
    EXPECT_EQ(copy.GetComponent<BoxCollider>()->material,
              cube.GetComponent<BoxCollider>()->material);
    // Given before the copy has a body, so it must be kept for the first step. A speed of 30 over
    // 0.1 s lifts the copy by nearly 3, while the original goes on falling.
    body.AddImpulse({0, 30, 0});
    run.Frames(5);
    EXPECT_EQ(World().BodyCount(), 2u);
    EXPECT_GT(copy.GetTransform().localPosition.y, 15);
    EXPECT_LT(cube.GetTransform().localPosition.y, 15);
}

TEST_F(PhysicsWorldTest, HandlerThatDestroysTheOtherObjectIsSafe) {
    struct Destroyer : Component {
        // Runs while touches are being told, so the world must cope with one side of the touch
        // going during the call.
        void OnTouchStarted(const Touch& touch) override { touch.OtherObject()->Destroy(); }
    };
    MakeStand().AddComponent<Destroyer>();
    // A handle and not a reference, since the cube is gone by the time it is checked.
    Handle<SceneObject> cube(MakeCube(0));
    run.Seconds(3);
    EXPECT_FALSE(cube);
    EXPECT_EQ(World().BodyCount(), 1u);
}

TEST_F(PhysicsWorldTest, SceneFileGivesTheStandItsColliderAndBodiesTheirSettings) {
    Scene& scene = t.app.Scenes().OpenEmpty("Physics");
    ASSERT_TRUE(BuildSceneFromJson(scene, nlohmann::json::parse(R"({"objects": [
      {"name": "Stand", "scale": [10, 1, 5], "components": [{"type": "BoxCollider",
        "material": {"bounciness": 0.25, "staticFriction": 0.7, "dynamicFriction": 0.4,
                     "frictionCombine": "maximum", "bounceCombine": "sideways"}}]},
      {"name": "Box", "position": [0, 5, 0], "components": [{"type": "BoxCollider"},
        {"type": "RigidBody", "mass": 2, "linearDamping": 0.5, "useGravity": false,
         "constraints": ["PositionX", "Rotation", "Upwards"]}]}]})")));
    // Building from JSON does not run the creation step here, so it is run by hand for every root
    // and its children before components are used.
    for (SceneObject* root : scene.Roots())
        root->RunCreateRecursive();

    const auto* standMaterial = scene.Find("Stand")->GetComponent<BoxCollider>()->material.get();
    ASSERT_NE(standMaterial, nullptr);
    EXPECT_FLOAT_EQ(standMaterial->bounciness, 0.25f);
    EXPECT_FLOAT_EQ(standMaterial->staticFriction, 0.7f);
    EXPECT_FLOAT_EQ(standMaterial->dynamicFriction, 0.4f);
    EXPECT_EQ(standMaterial->frictionCombine, CombineMode::Maximum);
    // An unknown mode is logged and leaves the average in place, while the valid frictionCombine
    // beside it still applies.
    EXPECT_EQ(standMaterial->bounceCombine, CombineMode::Average);
    EXPECT_TRUE(t.app.Log().ContainsPrefix("BoxCollider: unknown bounceCombine \"sideways\""));

    const auto& body = *scene.Find("Box")->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body.Mass(), 2);
    EXPECT_FLOAT_EQ(body.LinearDamping(), 0.5f);
    EXPECT_FALSE(body.UsesGravity());
    // The unknown name is left out and logged, and the two valid constraints are kept.
    EXPECT_EQ(body.Constraints(), Freeze::PositionX | Freeze::Rotation);
    EXPECT_TRUE(t.app.Log().ContainsPrefix("RigidBody: unknown constraint \"Upwards\""));

    // No gravity: the box floats above the stand, which is in the world too.
    run.Seconds(1);
    EXPECT_EQ(World().BodyCount(), 2u);
    EXPECT_FLOAT_EQ(scene.Find("Box")->GetTransform().localPosition.y, 5);
}

}  // namespace

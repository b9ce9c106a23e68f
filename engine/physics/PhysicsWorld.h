#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class BoxCollider;
class SceneObject;
namespace detail {
struct PhysicsBody;
}

// One touching pair as the last physics step left it, with the values its contact uses.
struct ContactInfo {
    Handle<SceneObject> a;
    Handle<SceneObject> b;
    float friction = 0;    // combined from the two materials
    float bounciness = 0;  // combined from the two materials
    int points = 0;
};

// The rigid-body world of the application: every active object with a BoxCollider has a body
// in it. It steps at the fixed interval in scaled game time, so a time scale of 0 stops it.
//
// Each step: bodies are made for new colliders and dropped for destroyed or inactive ones;
// placements that code changed since the last step are taken over (a teleport that keeps the
// velocities); the world steps; moving bodies write their placement back to their objects; and
// pairs of colliders that started touching in this step are told so, both sides, through
// Component::OnTouchStarted. A pair that stays in touch is told once; after a separation a new
// touch is told again.
class PhysicsWorld : public Module, public FrameSystem {
public:
    explicit PhysicsWorld(Application& app);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static constexpr float kGravity = -9.81f;

    void FixedStep(double dt) override;

    Vec3 Gravity() const;
    std::size_t BodyCount() const { return bodies_.size(); }
    // The touching pairs after the last step.
    std::vector<ContactInfo> Contacts() const;

private:
    using Body = detail::PhysicsBody;
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void Sync();
    void SyncBody(Body& body);
    void Build(Body& body);
    void Drop(Body& body);
    void WriteBack();
    // Pairs that touch after this step and did not before it, in a stable order.
    std::vector<std::pair<Handle<SceneObject>, Handle<SceneObject>>> NewTouches();
    static void Tell(const Handle<SceneObject>& object, const Handle<SceneObject>& other);

    Application& app_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::unordered_map<const BoxCollider*, Body*> byCollider_;
    std::set<PairKey> touching_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine

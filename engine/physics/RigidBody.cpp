/*
 * Keeps a body's settings in members and mirrors them into a Bullet body while one is bound.
 * Setters store the value first and push it on if body_ is set; without a body, velocities and
 * impulses wait in the pending fields. Bind replays the settings, then the waiting motion, and
 * clears it. After Unbind the setters only store again.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kMinMass = 1e-4f;

using detail::FromBt;
using detail::ToBt;

// Gives a multiplier per axis, 0 when frozen: freezing only Y yields (1, 0, 1), which turns
// velocity (3, 5, 2) into (3, 0, 2).
btVector3 Allowed(bool frozenX, bool frozenY, bool frozenZ) {
    return {frozenX ? 0.0f : 1.0f, frozenY ? 0.0f : 1.0f, frozenZ ? 0.0f : 1.0f};
}
btVector3 LinearFactor(Freeze f) {
    return Allowed(Has(f, Freeze::PositionX), Has(f, Freeze::PositionY), Has(f, Freeze::PositionZ));
}
btVector3 AngularFactor(Freeze f) {
    return Allowed(Has(f, Freeze::RotationX), Has(f, Freeze::RotationY), Has(f, Freeze::RotationZ));
}
}  // namespace

// body_ and the pending fields keep their defaults, so the copy does not share the Bullet body.
RigidBody::RigidBody(const RigidBody& other)
    : Copyable<RigidBody>(other),
      mass_(other.mass_),
      linearDamping_(other.linearDamping_),
      angularDamping_(other.angularDamping_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_) {}

RigidBody::~RigidBody() = default;

void RigidBody::OnCreate() {
    Application::Current().Get<PhysicsWorld>();
}

void RigidBody::SetMass(float mass) {
    // The negated test also catches NaN. Bullet would treat a mass of 0 as a static body.
    if (!(mass >= kMinMass)) {
        Log::Warning("RigidBody: mass " + std::to_string(mass) + " is too small; using " +
                     std::to_string(kMinMass));
        mass = kMinMass;
    }
    mass_ = mass;
    ApplyMass();
}

// Bullet takes both dampings in one call, so the unchanged one is passed along.
void RigidBody::SetLinearDamping(float damping) {
    linearDamping_ = damping < 0 ? 0 : damping;
    if (body_)
        body_->setDamping(linearDamping_, angularDamping_);
}

void RigidBody::SetAngularDamping(float damping) {
    angularDamping_ = damping < 0 ? 0 : damping;
    if (body_)
        body_->setDamping(linearDamping_, angularDamping_);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyGravity();
}

void RigidBody::SetConstraints(Freeze constraints) {
    constraints_ = constraints;
    ApplyConstraints();
}

Vec3 RigidBody::LinearVelocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : pendingLinear_;
}

void RigidBody::SetLinearVelocity(Vec3 velocity) {
    const btVector3 v = ToBt(velocity) * LinearFactor(constraints_);
    if (!body_) {
        pendingLinear_ = FromBt(v);
        return;
    }
    body_->setLinearVelocity(v);
    body_->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngular_;
}

void RigidBody::SetAngularVelocity(Vec3 velocity) {
    const btVector3 v = ToBt(velocity) * AngularFactor(constraints_);
    if (!body_) {
        pendingAngular_ = FromBt(v);
        return;
    }
    body_->setAngularVelocity(v);
    body_->activate(true);
}

void RigidBody::AddImpulse(Vec3 impulse) {
    if (!body_) {
        // Impulses add up, while a later pending velocity replaces the earlier one. They are
        // stored unmasked; Bind applies them once the linear factor is set.
        pendingImpulse_ += impulse;
        return;
    }
    body_->applyCentralImpulse(ToBt(impulse));  // Bullet masks it with the frozen axes
    body_->activate(true);
}

// Mass goes first: Bullet stores gravity as mass times acceleration and divides impulses by mass.
// Velocities are masked again because the constraints may have changed since they were stored. The
// impulse must follow the velocity, which would overwrite it: velocity 2 and impulse 6 at mass 3
// give 2 + 6 / 3 = 4.
void RigidBody::Bind(btRigidBody* body) {
    body_ = body;
    ApplyMass();
    body_->setDamping(linearDamping_, angularDamping_);
    ApplyGravity();
    ApplyConstraints();
    body_->setLinearVelocity(ToBt(pendingLinear_) * LinearFactor(constraints_));
    body_->setAngularVelocity(ToBt(pendingAngular_) * AngularFactor(constraints_));
    body_->applyCentralImpulse(ToBt(pendingImpulse_));
    pendingLinear_ = pendingAngular_ = pendingImpulse_ = Vec3::Zero();
}

void RigidBody::ApplyMass() {
    if (!body_)
        return;
    // Resistance to turning follows from shape and mass: a 1-unit box of mass 6 gets 6 / 12 * (1 +
    // 1) = 1 per axis.
    btVector3 inertia(0, 0, 0);
    body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->updateInertiaTensor();
}

void RigidBody::ApplyGravity() {
    if (!body_)
        return;
    int flags = body_->getFlags();
    if (useGravity_) {
        body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        const PhysicsWorld* world = Application::Current().Find<PhysicsWorld>();
        body_->setGravity(world ? ToBt(world->Gravity()) : btVector3(0, PhysicsWorld::kGravity, 0));
    } else {
        // Without this flag, Bullet would overwrite the zero below whenever the world's gravity is
        // set.
        body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    body_->activate(true);
}

void RigidBody::ApplyConstraints() {
    if (!body_)
        return;
    const btVector3 linear = LinearFactor(constraints_);
    const btVector3 angular = AngularFactor(constraints_);
    body_->setLinearFactor(linear);
    body_->setAngularFactor(angular);
    // The factors only mask what forces and contacts add; the motion the body already has
    // along a frozen axis stops here.
    body_->setLinearVelocity(body_->getLinearVelocity() * linear);
    body_->setAngularVelocity(body_->getAngularVelocity() * angular);
    body_->activate(true);
}

}  // namespace engine

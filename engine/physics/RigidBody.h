#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;

namespace engine {

// Axes along which a rigid body may not move, and about which it may not turn. Flags combine
// with |: vertical movement only is PositionX | PositionZ | Rotation.
enum class Freeze : std::uint8_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Freeze operator&(Freeze a, Freeze b) {
    return static_cast<Freeze>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
// True when every flag of `flags` is set in `set`.
constexpr bool Has(Freeze set, Freeze flags) {
    return (set & flags) == flags;
}

// Makes its object's collider a moving body that gravity, impulses and contacts act on. An
// object with a BoxCollider and no RigidBody is a static collider.
//
// Settings apply at once, also to a body that is already moving. Velocities and impulses given
// before the physics world has built the body (in the frame the component was added) are
// kept and applied when it does.
class RigidBody : public Copyable<RigidBody> {
public:
    RigidBody() = default;
    // A copy takes the settings, not the motion.
    RigidBody(const RigidBody& other);
    RigidBody& operator=(const RigidBody&) = delete;
    ~RigidBody() override;

    void OnCreate() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);  // above 0; smaller values are raised to a small positive mass
    float LinearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);
    bool UsesGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    Freeze Constraints() const { return constraints_; }
    // Frozen axes also lose their velocity, so a falling body told to freeze Y stops there.
    void SetConstraints(Freeze constraints);

    Vec3 LinearVelocity() const;
    void SetLinearVelocity(Vec3 velocity);
    Vec3 AngularVelocity() const;  // radians per second about each world axis
    void SetAngularVelocity(Vec3 velocity);
    // An instant change of momentum through the centre of mass: the velocity changes by
    // impulse / mass, except along frozen axes.
    void AddImpulse(Vec3 impulse);

    // Whether the physics world has built this body (the first physics step after it was added).
    bool HasBody() const { return body_ != nullptr; }

private:
    friend class PhysicsWorld;
    // Called by the physics world when it builds or drops the body.
    void Bind(btRigidBody* body);
    void Unbind() { body_ = nullptr; }
    void ApplyMass();
    void ApplyGravity();
    void ApplyConstraints();

    float mass_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    bool useGravity_ = true;
    Freeze constraints_ = Freeze::None;

    btRigidBody* body_ = nullptr;
    Vec3 pendingLinear_{};
    Vec3 pendingAngular_{};
    Vec3 pendingImpulse_{};
};

}  // namespace engine

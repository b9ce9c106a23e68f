#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace detail {
// The world's record of one collider: its Bullet body and what the last step left in its
// object's transform, so that a placement changed by code can be told from our own.
struct PhysicsBody {
    std::uint64_t id = 0;
    Handle<SceneObject> object;
    Handle<BoxCollider> collider;
    Handle<RigidBody> rigid;  // empty: a static collider
    bool dynamic = false;
    bool seen = false;
    // Read by the contact callback in the middle of a step, so it is held here, not looked up.
    std::shared_ptr<const PhysicsMaterial> material;
    std::unique_ptr<btBoxShape> shape;
    std::unique_ptr<btRigidBody> body;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{};

    const PhysicsMaterial& Material() const {
        return material ? *material : PhysicsMaterial::Default();
    }
};
}  // namespace detail

namespace {

// A contact point counts as a touch once the surfaces are this close; Bullet keeps points a
// little before they meet and a little after they part.
constexpr btScalar kTouchDistance = 0.005f;
// Above this tangential speed at a contact, the surfaces slide and dynamic friction applies.
constexpr btScalar kSlidingSpeed = 0.05f;

using detail::FromBt;
using detail::ToBt;

btTransform ToBt(Vec3 position, Quat rotation) {
    btQuaternion q(rotation.x, rotation.y, rotation.z, rotation.w);
    if (q.length2() < 1e-12f)
        q = btQuaternion::getIdentity();
    q.normalize();
    return btTransform(q, ToBt(position));
}

// Bullet boxes have rounded edges of radius "margin" inside their extents; a margin of at most a
// tenth of the smallest half-extent keeps small or flat boxes from collapsing.
std::unique_ptr<btBoxShape> MakeUnitBox() {
    return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

void ScaleUnitBox(btBoxShape& shape, Vec3 scale) {
    constexpr btScalar kMinSize = 1e-3f;
    const btVector3 s(std::max(std::abs(scale.x), kMinSize), std::max(std::abs(scale.y), kMinSize),
                      std::max(std::abs(scale.z), kMinSize));
    shape.setLocalScaling(s);
    shape.setMargin(std::min(btScalar(0.04f), 0.05f * std::min({s.x(), s.y(), s.z()})));
}

const detail::PhysicsBody* BodyOf(const btCollisionObject* object) {
    return static_cast<const detail::PhysicsBody*>(object->getUserPointer());
}

btVector3 PointVelocity(const btCollisionObject* object, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(object);
    if (!body)
        return btVector3(0, 0, 0);
    return body->getVelocityInLocalPoint(point - body->getWorldTransform().getOrigin());
}

// Gives each new or refreshed contact point the friction and bounce of the two materials,
// combined as the materials ask. Bullet calls it for every point of every step.
bool CombineContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                    const btCollisionObjectWrapper* wrap1, int, int) {
    const btCollisionObject* o0 = wrap0->getCollisionObject();
    const btCollisionObject* o1 = wrap1->getCollisionObject();
    const detail::PhysicsBody* b0 = BodyOf(o0);
    const detail::PhysicsBody* b1 = BodyOf(o1);
    const PhysicsMaterial& m0 = b0 ? b0->Material() : PhysicsMaterial::Default();
    const PhysicsMaterial& m1 = b1 ? b1->Material() : PhysicsMaterial::Default();

    const btVector3 relative = PointVelocity(o0, point.getPositionWorldOnA()) -
                               PointVelocity(o1, point.getPositionWorldOnB());
    const btVector3& n = point.m_normalWorldOnB;
    const bool sliding = (relative - n * relative.dot(n)).length() > kSlidingSpeed;
    point.m_combinedFriction = sliding ? CombineValues(m0.dynamicFriction, m0.frictionCombine,
                                                       m1.dynamicFriction, m1.frictionCombine)
                                       : CombineValues(m0.staticFriction, m0.frictionCombine,
                                                       m1.staticFriction, m1.frictionCombine);
    point.m_combinedRestitution =
        CombineValues(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
    return true;
}

bool Touching(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        if (manifold.getContactPoint(i).getDistance() <= kTouchDistance)
            return true;
    }
    return false;
}

// Calls fn(manifold, bodyA, bodyB) for every pair of our bodies that touch.
template <class Fn>
void ForEachTouchingPair(btCollisionDispatcher& dispatcher, Fn&& fn) {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const detail::PhysicsBody* a = BodyOf(m->getBody0());
        const detail::PhysicsBody* b = BodyOf(m->getBody1());
        if (a && b && Touching(*m))
            fn(*m, a, b);
    }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Application& app)
    : app_(app),
      config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    world_->setGravity(btVector3(0, kGravity, 0));
    gContactAddedCallback = CombineContact;
    app_.AddSystem(this);
}

PhysicsWorld::~PhysicsWorld() {
    app_.RemoveSystem(this);
    for (auto& body : bodies_)
        Drop(*body);
    bodies_.clear();
    world_.reset();
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBt(world_->getGravity());
}

void PhysicsWorld::FixedStep(double dt) {
    Sync();
    // One step of exactly dt: the frame loop already runs physics at its fixed interval.
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
    WriteBack();
    for (const auto& [a, b] : NewTouches()) {
        Tell(a, b);
        Tell(b, a);
    }
}

void PhysicsWorld::Sync() {
    for (auto& body : bodies_)
        body->seen = false;
    app_.Scenes().VisitActive([&](const SceneObject& object) {
        BoxCollider* collider = object.GetComponent<BoxCollider>();
        if (!collider)
            return;
        Body* body = nullptr;
        if (auto it = byCollider_.find(collider);
            it != byCollider_.end() && it->second->collider.Get() == collider) {
            body = it->second;
        }
        if (!body) {
            auto made = std::make_unique<Body>();
            made->id = nextId_++;
            made->object = const_cast<SceneObject*>(&object);
            made->collider = collider;
            body = made.get();
            byCollider_[collider] = body;
            bodies_.push_back(std::move(made));
            Build(*body);
        }
        body->seen = true;
        SyncBody(*body);
    });
    // Destroyed, deactivated or unloaded: the body goes, and so do its touches.
    std::erase_if(bodies_, [&](const std::unique_ptr<Body>& body) {
        if (body->seen)
            return false;
        Drop(*body);
        for (auto it = byCollider_.begin(); it != byCollider_.end();) {
            it = it->second == body.get() ? byCollider_.erase(it) : std::next(it);
        }
        std::erase_if(touching_, [&](const PairKey& key) {
            return key.first == body->id || key.second == body->id;
        });
        return true;
    });
}

void PhysicsWorld::Build(Body& b) {
    SceneObject& object = *b.object;
    const Transform& t = object.GetTransform();
    RigidBody* rigid = object.GetComponent<RigidBody>();
    b.rigid = rigid;
    b.dynamic = rigid != nullptr;
    b.material = b.collider->material;
    b.scale = t.LossyScale();
    b.position = t.WorldPosition();
    b.rotation = t.WorldRotation();
    b.shape = MakeUnitBox();
    ScaleUnitBox(*b.shape, b.scale);

    // Made with its mass: Bullet keeps bodies added as static out of its list of moving ones.
    const btScalar mass = rigid ? rigid->Mass() : 0;
    btVector3 inertia(0, 0, 0);
    if (rigid)
        b.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = ToBt(b.position, b.rotation);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setCollisionFlags(b.body->getCollisionFlags() |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (b.dynamic) {
        // Bodies never sleep: code moves and pushes them at any time, and there are few.
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    world_->addRigidBody(b.body.get());
    if (rigid)
        rigid->Bind(b.body.get());
}

void PhysicsWorld::Drop(Body& b) {
    if (RigidBody* rigid = b.rigid.Get())
        rigid->Unbind();
    b.rigid.Reset();
    if (b.body)
        world_->removeRigidBody(b.body.get());
    b.body.reset();
    b.shape.reset();
}

void PhysicsWorld::SyncBody(Body& b) {
    SceneObject& object = *b.object;
    Transform& t = object.GetTransform();
    RigidBody* rigid = object.GetComponent<RigidBody>();
    if (rigid != b.rigid.Get() || (rigid != nullptr) != b.dynamic) {
        // A rigid body added or removed: the same collider becomes moving or static.
        Drop(b);
        Build(b);
        return;
    }
    b.material = b.collider->material;

    const Vec3 scale = t.LossyScale();
    if (scale != b.scale) {
        ScaleUnitBox(*b.shape, scale);
        b.scale = scale;
        if (rigid)
            rigid->ApplyMass();  // the inertia follows the size
        world_->updateSingleAabb(b.body.get());
    }
    const Vec3 position = t.WorldPosition();
    const Quat rotation = t.WorldRotation();
    if (position != b.position || rotation != b.rotation) {
        // Placed by code: a teleport; the body keeps its velocities.
        const btTransform placed = ToBt(position, rotation);
        b.body->setWorldTransform(placed);
        b.body->setInterpolationWorldTransform(placed);
        b.body->activate(true);
        world_->updateSingleAabb(b.body.get());
        b.position = position;
        b.rotation = rotation;
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& b : bodies_) {
        if (!b->dynamic || !b->object)
            continue;
        const btTransform& tr = b->body->getWorldTransform();
        const btQuaternion q = tr.getRotation();
        Transform& t = b->object->GetTransform();
        t.SetWorldPosition(FromBt(tr.getOrigin()));
        t.SetWorldRotation(Quat{q.x(), q.y(), q.z(), q.w()});
        b->position = t.WorldPosition();
        b->rotation = t.WorldRotation();
    }
}

std::vector<std::pair<Handle<SceneObject>, Handle<SceneObject>>> PhysicsWorld::NewTouches() {
    std::vector<std::pair<Handle<SceneObject>, Handle<SceneObject>>> fresh;
    std::set<PairKey> now;
    ForEachTouchingPair(*dispatcher_,
                        [&](const btPersistentManifold&, const Body* a, const Body* b) {
                            if (a->id > b->id)
                                std::swap(a, b);
                            const PairKey key{a->id, b->id};
                            if (now.insert(key).second && !touching_.contains(key))
                                fresh.emplace_back(a->object, b->object);
                        });
    touching_ = std::move(now);
    return fresh;
}

void PhysicsWorld::Tell(const Handle<SceneObject>& object, const Handle<SceneObject>& other) {
    if (!object || !other || !object->ActiveInHierarchy())
        return;
    // A snapshot: a handler may add or destroy components and objects.
    std::vector<Handle<Component>> components;
    for (const auto& c : object->AllComponents())
        components.emplace_back(c.get());
    for (const auto& c : components) {
        if (!other)
            return;
        if (c && c->IsActive() && c->Created())
            c->OnTouchStarted(Touch{other});
    }
}

std::vector<ContactInfo> PhysicsWorld::Contacts() const {
    std::vector<ContactInfo> out;
    ForEachTouchingPair(*dispatcher_,
                        [&](const btPersistentManifold& m, const Body* a, const Body* b) {
                            ContactInfo info{a->object, b->object};
                            for (int j = 0; j < m.getNumContacts(); ++j) {
                                const btManifoldPoint& p = m.getContactPoint(j);
                                if (p.getDistance() > kTouchDistance)
                                    continue;
                                if (info.points++ == 0) {
                                    info.friction = p.m_combinedFriction;
                                    info.bounciness = p.m_combinedRestitution;
                                }
                            }
                            out.push_back(info);
                        });
    return out;
}

}  // namespace engine

// Scene-file names and fields of the physics components:
//   {"type": "BoxCollider", "material": {"bounciness": 0.2, "staticFriction": 0.6,
//     "dynamicFriction": 0.6, "frictionCombine": "minimum", "bounceCombine": "average"}}
//   {"type": "RigidBody", "mass": 1, "linearDamping": 0, "angularDamping": 0.05,
//     "useGravity": true, "constraints": ["PositionX", "PositionZ", "Rotation"]}
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {

using nlohmann::json;

// Changes `out` only for a recognised name. A missing key is silent, while an unknown name logs a
// warning. The warning can promise average because ReadMaterial passes fields of a new material,
// which start as Average.
void ReadCombine(const json& j, const char* key, CombineMode& out) {
    if (!j.contains(key))
        return;
    // Calling get<std::string>() on a non-string would throw, so other values become their JSON
    // text: a 3 is reported as unknown "3" and loading goes on.
    const std::string name = j[key].is_string() ? j[key].get<std::string>() : j[key].dump();
    if (auto mode = ParseCombineMode(name)) {
        out = *mode;
    } else {
        Log::Warning(std::string("BoxCollider: unknown ") + key + " \"" + name +
                     "\"; using average");
    }
}

// Builds a separate material for each call, so colliders read from a scene file do not share one.
// Absent keys keep the struct's defaults: {"bounciness": 0.2} leaves both frictions at 0.6.
std::shared_ptr<PhysicsMaterial> ReadMaterial(const json& j) {
    auto material = std::make_shared<PhysicsMaterial>();
    // Pairs each key with the address of its field, so one loop body fills all three floats.
    for (auto [key, value] : {std::pair{"bounciness", &material->bounciness},
                              std::pair{"staticFriction", &material->staticFriction},
                              std::pair{"dynamicFriction", &material->dynamicFriction}}) {
        if (j.contains(key))
            *value = detail::ReadNumber<float>(j[key]);
    }
    ReadCombine(j, "frictionCombine", material->frictionCombine);
    ReadCombine(j, "bounceCombine", material->bounceCombine);
    return material;
}

// Combines the listed names into one set of flags, so order and repeats do not matter. An empty
// list gives Freeze::None, and an unknown name is skipped with a warning while the rest still
// count.
Freeze ReadConstraints(const json& j) {
    static const std::pair<const char*, Freeze> kNames[] = {{"PositionX", Freeze::PositionX},
                                                            {"PositionY", Freeze::PositionY},
                                                            {"PositionZ", Freeze::PositionZ},
                                                            {"RotationX", Freeze::RotationX},
                                                            {"RotationY", Freeze::RotationY},
                                                            {"RotationZ", Freeze::RotationZ},
                                                            {"Position", Freeze::Position},
                                                            {"Rotation", Freeze::Rotation},
                                                            {"All", Freeze::All},
                                                            {"None", Freeze::None}};
    Freeze flags = Freeze::None;
    // Iterating a single JSON string visits that string once, so "Rotation" without brackets reads
    // like ["Rotation"].
    for (const auto& item : j) {
        const std::string name = item.is_string() ? item.get<std::string>() : item.dump();
        bool known = false;
        for (const auto& [n, f] : kNames) {
            if (name == n) {
                // Flags only accumulate: "None" is accepted as a known name but does not cancel
                // names listed before it.
                flags = flags | f;
                known = true;
            }
        }
        if (!known)
            Log::Warning("RigidBody: unknown constraint \"" + name + "\" ignored");
    }
    return flags;
}

// Constructed during static initialization, which is when the component name and its fields are
// registered.
const Registrar<BoxCollider> kBoxCollider("BoxCollider", [](auto& t) {
    t.Setter("material", [](BoxCollider& c, const json& j, const SceneContext&) {
        // Replaces the collider's material pointer; PhysicsWorld copies it into its own record
        // when it builds the body and again at each later sync.
        c.material = ReadMaterial(j);
    });
});

const Registrar<RigidBody> kRigidBody("RigidBody", [](auto& t) {
    // PhysicsWorld reads the mass when it builds the Bullet body, to compute the inertia as well.
    t.Setter("mass", [](RigidBody& r, const json& j,
                        const SceneContext&) { r.SetMass(detail::ReadNumber<float>(j)); })
        .Setter("linearDamping",
                [](RigidBody& r, const json& j, const SceneContext&) {
                    r.SetLinearDamping(detail::ReadNumber<float>(j));
                })
        .Setter("angularDamping",
                [](RigidBody& r, const json& j, const SceneContext&) {
                    r.SetAngularDamping(detail::ReadNumber<float>(j));
                })
        .Setter("useGravity", [](RigidBody& r, const json& j,
                                 const SceneContext&) { r.SetUseGravity(j.get<bool>()); })
        .Setter("constraints", [](RigidBody& r, const json& j, const SceneContext&) {
            r.SetConstraints(ReadConstraints(j));
        });
});

}  // namespace

}  // namespace engine

/*
 * Finds component types by name or C++ type and turns the JSON values of a scene file into
 * objects, callbacks, vectors and colours. Field setters reach the readers and resolvers here
 * through detail::ReadValue or a SceneContext. Failures take two forms: the value readers throw
 * and leave it to the caller to say where, while the reference resolvers log the error themselves
 * and return null or an empty function.
 */
#include "engine/scenefile/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// The local static is built on first use, so Registrar objects in other source files can call this
// during static initialisation in whatever order they run.
ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

// Goes from type to name to entry. A type registered under two names stays reachable by both, but
// this lookup gives the name registered last.
const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : Find(it->second);
}

namespace {
// Visit offers the callback no early exit here, so `!found` keeps the first match in visiting
// order when names repeat.
SceneObject* FindByNameAnywhere(const Scene& scene, std::string_view name) {
    const SceneObject* found = nullptr;
    scene.Visit(true, [&](const SceneObject& o) {
        if (!found && o.Name() == name)
            found = &o;
    });
    return const_cast<SceneObject*>(found);
}
}  // namespace

// A path wins over a bare name: "Canvas/Button1" is tried from the roots first, and the search by
// name runs only when that fails. "." means the object that holds the reference. Null and "" give
// no object without logging, since they are valid ways to leave a reference unset.
SceneObject* SceneContext::ResolveObject(const nlohmann::json& ref) const {
    if (ref.is_null())
        return nullptr;
    if (!ref.is_string()) {
        Log::Error("Scene " + scene_.Name() + ": an object reference must be a name or path, got " +
                   ref.dump());
        return nullptr;
    }
    const std::string path = ref.get<std::string>();
    if (path.empty())
        return nullptr;
    if (path == ".")
        return &self_;
    if (SceneObject* o = scene_.FindPath(path))
        return o;
    if (SceneObject* o = FindByNameAnywhere(scene_, path))
        return o;
    Log::Error("Scene " + scene_.Name() + ": no object " + path + " (referenced from " +
               self_.Path() + ")");
    return nullptr;
}

void SceneContext::ReportMissingComponent(const std::string& object) const {
    Log::Error("Scene " + scene_.Name() + ": object " + object + " lacks the component that " +
               self_.Path() + " refers to");
}

// Without "target" the call goes to this object, but a target that is given and fails to resolve
// is an error. When "component" is given, components of another or an unregistered type are passed
// over; the first one left that has the method is bound.
std::function<void()> SceneContext::ResolveMethodCall(const nlohmann::json& binding) const {
    const std::string method = binding.value("method", "");
    SceneObject* target = binding.contains("target") ? ResolveObject(binding["target"]) : &self_;
    if (!target || method.empty()) {
        Log::Error("Scene " + scene_.Name() + ": a method binding on " + self_.Path() +
                   " lacks its target or method: " + binding.dump());
        return {};
    }
    const std::string typeName = binding.value("component", "");
    for (const auto& c : target->AllComponents()) {
        const ComponentType* type = ComponentRegistry::Instance().Find(typeid(*c));
        if (!typeName.empty() && (!type || type->name != typeName))
            continue;
        if (MethodTable::Find(typeid(*c), method)) {
            // The callback may outlive the component, so it captures a Handle and tests it at each
            // call instead of keeping a raw pointer.
            Handle<Component> h(c.get());
            const std::type_index t = typeid(*c);
            return [h, t, method] {
                if (!h)
                    return;
                if (const auto* fn = MethodTable::Find(t, method))
                    (*fn)(*h);
            };
        }
    }
    Log::Error("Scene " + scene_.Name() + ": " + target->Path() + " has no method " + method);
    return {};
}

namespace detail {
void ThrowNotA(const char* what, const nlohmann::json& j) {
    throw std::runtime_error(std::string("expected a ") + what + ", got " + j.dump());
}
Vec3 ReadVec3(const nlohmann::json& j) {
    if (j.is_array() && j.size() == 3)
        return {ReadNumber<float>(j[0]), ReadNumber<float>(j[1]), ReadNumber<float>(j[2])};
    throw std::runtime_error("expected [x, y, z], got " + j.dump());
}
Vec2 ReadVec2(const nlohmann::json& j) {
    if (j.is_array() && j.size() == 2)
        return {ReadNumber<float>(j[0]), ReadNumber<float>(j[1])};
    throw std::runtime_error("expected [x, y], got " + j.dump());
}
Color ReadColor(const nlohmann::json& j) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        return {ReadNumber<float>(j[0]), ReadNumber<float>(j[1]), ReadNumber<float>(j[2]),
                j.size() == 4 ? ReadNumber<float>(j[3]) : 1.0f};
    }
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // For "#FF8000" the pairs at 1, 3 and 5 give 255, 128 and 0, so the colour is 1.0,
            // about 0.502 and 0.0, with alpha 1.0 as there is no fourth pair.
            auto hex = [&](int i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
    }
    throw std::runtime_error("expected a colour [r, g, b, a] or \"#RRGGBB\", got " + j.dump());
}
}  // namespace detail

}  // namespace engine

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/core/MethodTable.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene;

// What a field setter may ask of the scene being loaded.
class SceneContext {
public:
    SceneContext(Scene& scene, SceneObject& self) : scene_(scene), self_(self) {}
    Scene& GetScene() const { return scene_; }
    SceneObject& Self() const { return self_; }

    // An object named by a "/"-path from a scene root, or else by name anywhere in the scene
    // (inactive objects included); "" or null: none. Logs an error for a name not found.
    SceneObject* ResolveObject(const nlohmann::json& ref) const;
    template <class C>
    C* ResolveComponent(const nlohmann::json& ref) const {
        SceneObject* o = ResolveObject(ref);
        if (!o)
            return nullptr;
        C* c = o->GetComponent<C>();
        if (!c)
            ReportMissingComponent(o->Name());
        return c;
    }
    // A call bound by name: {"target": path, "component": type name, "method": name}; also
    // {"method": name}, which calls the method on the first script of this object that has it.
    std::function<void()> ResolveMethodCall(const nlohmann::json& binding) const;

private:
    void ReportMissingComponent(const std::string& object) const;
    Scene& scene_;
    SceneObject& self_;
};

namespace detail {
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {
    using Inner = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Inner = T;
};

Vec3 ReadVec3(const nlohmann::json& j);
Vec2 ReadVec2(const nlohmann::json& j);
Color ReadColor(const nlohmann::json& j);

template <class V>
void ReadValue(V& out, const nlohmann::json& j, const SceneContext& ctx) {
    if constexpr (std::is_same_v<V, Vec3>) {
        out = ReadVec3(j);
    } else if constexpr (std::is_same_v<V, Vec2>) {
        out = ReadVec2(j);
    } else if constexpr (std::is_same_v<V, Color>) {
        out = ReadColor(j);
    } else if constexpr (IsHandle<V>::value) {
        using Inner = typename IsHandle<V>::Inner;
        if constexpr (std::is_same_v<Inner, SceneObject>) {
            out = Handle<SceneObject>(ctx.ResolveObject(j));
        } else {
            out = Handle<Inner>(ctx.template ResolveComponent<Inner>(j));
        }
    } else if constexpr (IsVector<V>::value) {
        out.clear();
        for (const auto& item : j) {
            typename IsVector<V>::Inner v{};
            ReadValue(v, item, ctx);
            out.push_back(std::move(v));
        }
    } else {
        out = j.get<V>();
    }
}
}  // namespace detail

// One component type as a scene file sees it: its name, how to make it, its fields.
struct ComponentType {
    using Setter = std::function<void(Component&, const nlohmann::json&, const SceneContext&)>;
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> make;
    std::map<std::string, Setter, std::less<>> fields;
};

// Every component type that scene files can name. Types register themselves once, at start-up,
// through a static Registrar in their source file.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    class Builder {
    public:
        explicit Builder(ComponentType& type) : type_(type) {}
        // A field that the scene file fills, read by its member's type.
        template <class M>
        Builder& Field(std::string name, M T::*member) {
            type_.fields[std::move(name)] = [member](Component& c, const nlohmann::json& j,
                                                     const SceneContext& ctx) {
                detail::ReadValue(static_cast<T&>(c).*member, j, ctx);
            };
            return *this;
        }
        // A field with a setter of its own.
        Builder& Setter(std::string name,
                        std::function<void(T&, const nlohmann::json&, const SceneContext&)> fn) {
            type_.fields[std::move(name)] = [fn](Component& c, const nlohmann::json& j,
                                                 const SceneContext& ctx) {
                fn(static_cast<T&>(c), j, ctx);
            };
            return *this;
        }
        // A method callable by name (button clicks, repeating calls).
        Builder& Method(std::string name, void (T::*method)()) {
            MethodTable::Register(typeid(T), std::move(name),
                                  [method](Component& c) { (static_cast<T&>(c).*method)(); });
            return *this;
        }

    private:
        ComponentType& type_;
    };

    template <class T>
    Builder<T> Register(std::string name) {
        auto& type = types_[name];
        type.name = name;
        type.type = typeid(T);
        type.make = [] { return std::make_unique<T>(); };
        byType_.insert_or_assign(std::type_index(typeid(T)), name);
        return Builder<T>(type);
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
    std::map<std::type_index, std::string> byType_;
};

// Registers a component type when the program starts:
//   static engine::Registrar<Button> reg("Button", [](auto& b) { b.Field("interactable", ...); });
template <class T>
struct Registrar {
    template <class Fn>
    Registrar(std::string name, Fn&& describe) {
        auto builder = ComponentRegistry::Instance().Register<T>(std::move(name));
        describe(builder);
    }
    explicit Registrar(std::string name) {
        ComponentRegistry::Instance().Register<T>(std::move(name));
    }
};

}  // namespace engine

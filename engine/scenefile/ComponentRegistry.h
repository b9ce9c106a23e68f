#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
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

[[noreturn]] void ThrowNotA(const char* what, const nlohmann::json& j);

// A number of type V, checked: a value outside V's range or of the wrong kind (a fraction for
// a whole number, a text, a true/false) is an error instead of a cast out of range.
template <class V>
V ReadNumber(const nlohmann::json& j) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean())
            ThrowNotA("true or false", j);
        return j.get<bool>();
    } else if constexpr (std::is_enum_v<V>) {
        return static_cast<V>(ReadNumber<std::underlying_type_t<V>>(j));
    } else if constexpr (std::is_integral_v<V>) {
        using Limits = std::numeric_limits<V>;
        if (j.is_number_unsigned()) {
            if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(Limits::max()))
                return static_cast<V>(j.get<std::uint64_t>());
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if ((Limits::is_signed || v >= 0) && v >= static_cast<std::int64_t>(Limits::min()) &&
                (v < 0 || static_cast<std::uint64_t>(v) <= Limits::max())) {
                return static_cast<V>(v);
            }
        } else if (j.is_number_float()) {
            // Whole values written with a fraction or exponent ("2.0", "1e3") are fine.
            const double v = j.get<double>();
            if (std::trunc(v) == v && v >= static_cast<double>(Limits::min()) &&
                v < std::ldexp(1.0, Limits::digits)) {
                return static_cast<V>(v);
            }
        }
        ThrowNotA(
            Limits::is_signed ? "whole number in range" : "non-negative whole number in range", j);
    } else {
        static_assert(std::is_floating_point_v<V>);
        if (!j.is_number())
            ThrowNotA("number", j);
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<V>::max()))
            ThrowNotA("finite number in range", j);
        return static_cast<V>(v);
    }
}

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
    } else if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>) {
        out = ReadNumber<V>(j);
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

/*
 * Turns a scene's JSON document into live objects in two passes. The first walks the object tree,
 * creates objects with their transforms and components, and queues each component with its JSON
 * entry. The second runs the registered field setters over that queue. Structural errors in the
 * first pass travel as exceptions and end the build, while errors in the second cost only the
 * field concerned. The queue points into the document, which must therefore stay alive and
 * unchanged until both passes are done.
 */
#include "engine/scenefile/SceneFile.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {

// Owns nothing: the component was handed to its object, the type lives in the registry and the
// JSON belongs to the document being read.
struct PendingFields {
    Component* component;
    const ComponentType* type;
    const nlohmann::json* json;
};

// A malformed part of a scene file, already saying where it is.
class MalformedSceneFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one read of property `what` of the object at `where`; a bad value names both.
template <class Fn>
void Read(const std::string& where, const char* what, Fn&& read) {
    try {
        read();
    } catch (const MalformedSceneFile&) {
        // This error already says where it happened; wrapping it again would put a second location
        // in front.
        throw;
    } catch (const std::exception& e) {
        throw MalformedSceneFile(where + ": \"" + what + "\": " + e.what());
    }
}

// The entries of a list property; an absent property is an empty list.
const nlohmann::json& ListOf(const nlohmann::json& j, const std::string& where, const char* what) {
    // Static, because the function returns a reference that has to outlive the call.
    static const nlohmann::json kNone = nlohmann::json::array();
    if (!j.contains(what))
        return kNone;
    const auto& list = j[what];
    if (!list.is_array())
        throw MalformedSceneFile(where + ": \"" + what + "\": expected a list, got " + list.dump());
    // Checking every entry here lets the callers use value(), contains() and key lookups on it
    // without testing its kind again.
    for (const auto& entry : list) {
        if (!entry.is_object())
            throw MalformedSceneFile(where + ": \"" + what +
                                     "\": an entry is not an object: " + entry.dump());
    }
    return list;
}

// The object that `j` describes, as a root of `scene` or the last child of `parent`.
void BuildObject(Scene& scene, SceneObject* parent, const nlohmann::json& j,
                 std::vector<PendingFields>& pending) {
    std::string name;
    // The object has no path until its name is read, so an error is placed by the parent instead.
    Read(parent ? "a child of " + parent->Path() : "a root object", "name",
         [&] { name = j.value("name", ""); });
    // The object joins the scene before its other properties are read. If one of them is
    // malformed, the objects made so far remain in the scene although the build answers false.
    SceneObject& object = parent ? parent->CreateChild(name) : scene.CreateObject(name);
    const std::string where = object.Path();
    if (j.contains("active"))
        Read(where, "active", [&] { object.SetActive(j["active"].get<bool>()); });
    auto& t = object.GetTransform();
    if (j.contains("position"))
        Read(where, "position", [&] { t.localPosition = detail::ReadVec3(j["position"]); });
    if (j.contains("rotation")) {
        Read(where, "rotation",
             [&] { t.localRotation = Quat::FromEulerDegrees(detail::ReadVec3(j["rotation"])); });
    }
    if (j.contains("scale"))
        Read(where, "scale", [&] { t.localScale = detail::ReadVec3(j["scale"]); });
    // Iterate the document itself: the pending field lists point into it.
    for (const auto& cj : ListOf(j, where, "components")) {
        std::string typeName;
        Read(where, "type", [&] { typeName = cj.value("type", ""); });
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        // An unknown type does not end the build: the object keeps its other components and its
        // children.
        if (!type) {
            Log::Error("Scene " + scene.Name() + ": unknown component type \"" + typeName +
                       "\" on " + where);
            continue;
        }
        Component& c = object.Attach(type->make(), false);
        pending.push_back({&c, type, &cj});
    }
    // Children follow their parent's components, so the queue, and with it the order in which
    // components get their fields, is parent first.
    for (const auto& child : ListOf(j, where, "children"))
        BuildObject(scene, &object, child, pending);
}

}  // namespace

bool BuildSceneFromJson(Scene& scene, const nlohmann::json& doc) {
    // This test must come first, since looking up a missing key with [] on a const JSON value is
    // undefined behaviour.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error("Scene " + scene.Name() + ": the file needs an \"objects\" array");
        return false;
    }
    std::vector<PendingFields> pending;
    try {
        for (const auto& oj : ListOf(doc, "the file", "objects"))
            BuildObject(scene, nullptr, oj, pending);
    } catch (const std::exception& e) {
        Log::Error("Scene " + scene.Name() + ": " + e.what());
        return false;
    }
    for (const auto& p : pending) {
        // The context is made per component, so that "." and a method binding without a target
        // mean the object that owns it.
        SceneContext ctx(scene, p.component->Object());
        // nlohmann::json keeps object keys sorted, so fields are set in alphabetical order, not as
        // written in the file. A setter must not count on another field having been set first.
        for (const auto& [key, value] : p.json->items()) {
            if (key == "type")
                continue;
            auto setter = p.type->fields.find(key);
            if (setter == p.type->fields.end()) {
                Log::Warning("Scene " + scene.Name() + ": " + p.type->name + " has no field \"" +
                             key + "\" (on " + p.component->Object().Path() + ")");
                continue;
            }
            // A bad value stops only its own field. A list field that fails midway keeps the items
            // read before the bad one, as ReadValue fills it in place.
            try {
                setter->second(*p.component, value, ctx);
            } catch (const std::exception& e) {
                Log::Error("Scene " + scene.Name() + ": field " + p.type->name + "." + key +
                           " on " + p.component->Object().Path() + ": " + e.what());
            }
        }
    }
    return true;
}

bool SceneFileSource::Build(Scene& scene, std::string_view name) {
    // The name "Menu" gives Menu.json inside the scenes directory.
    const auto path = dir_ / (std::string(name) + ".json");
    std::ifstream in(path);
    if (!in) {
        Log::Error("Scene file not found: " + path.string());
        return false;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        Log::Error("Scene file is not valid JSON: " + path.string());
        return false;
    }
    return BuildSceneFromJson(scene, doc);
}

std::unique_ptr<SceneSource> MakeSceneFileSource(Application& app) {
    return std::make_unique<SceneFileSource>(app.Options().assetsRoot / "Scenes");
}

}  // namespace engine

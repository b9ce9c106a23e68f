#include "engine/scenefile/SceneFile.h"

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {

struct PendingFields {
    Component* component;
    const ComponentType* type;
    const nlohmann::json* json;
};

void BuildObject(Scene& scene, SceneObject& object, const nlohmann::json& j,
                 std::vector<PendingFields>& pending) {
    if (j.contains("active")) object.SetActive(j["active"].get<bool>());
    auto& t = object.GetTransform();
    if (j.contains("position")) t.localPosition = detail::ReadVec3(j["position"]);
    if (j.contains("rotation")) t.localRotation = Quat::FromEulerDegrees(detail::ReadVec3(j["rotation"]));
    if (j.contains("scale")) t.localScale = detail::ReadVec3(j["scale"]);
    static const nlohmann::json kNone = nlohmann::json::array();
    // Iterate the document itself: the pending field lists point into it.
    const auto& components = j.contains("components") ? j["components"] : kNone;
    for (const auto& cj : components) {
        const std::string typeName = cj.value("type", "");
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
        if (!type) {
            Log::Error("Scene " + scene.Name() + ": unknown component type \"" + typeName + "\" on " +
                       object.Path());
            continue;
        }
        Component& c = object.Attach(type->make(), false);
        pending.push_back({&c, type, &cj});
    }
    const auto& children = j.contains("children") ? j["children"] : kNone;
    for (const auto& child : children) {
        BuildObject(scene, object.CreateChild(child.value("name", "")), child, pending);
    }
}

}  // namespace

bool BuildSceneFromJson(Scene& scene, const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error("Scene " + scene.Name() + ": the file needs an \"objects\" array");
        return false;
    }
    std::vector<PendingFields> pending;
    try {
        for (const auto& oj : doc["objects"]) {
            BuildObject(scene, scene.CreateObject(oj.value("name", "")), oj, pending);
        }
    } catch (const std::exception& e) {
        Log::Error("Scene " + scene.Name() + ": " + e.what());
        return false;
    }
    for (const auto& p : pending) {
        SceneContext ctx(scene, p.component->Object());
        for (const auto& [key, value] : p.json->items()) {
            if (key == "type") continue;
            auto setter = p.type->fields.find(key);
            if (setter == p.type->fields.end()) {
                Log::Warning("Scene " + scene.Name() + ": " + p.type->name + " has no field \"" + key +
                             "\" (on " + p.component->Object().Path() + ")");
                continue;
            }
            try {
                setter->second(*p.component, value, ctx);
            } catch (const std::exception& e) {
                Log::Error("Scene " + scene.Name() + ": field " + p.type->name + "." + key + " on " +
                           p.component->Object().Path() + ": " + e.what());
            }
        }
    }
    return true;
}

bool SceneFileSource::Build(Scene& scene, std::string_view name) {
    const auto path = dir_ / (std::string(name) + ".json");
    std::ifstream in(path);
    if (!in) {
        Log::Error("Scene file not found: " + path.string());
        return false;
    }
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

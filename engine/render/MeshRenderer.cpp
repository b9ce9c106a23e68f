#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/scenefile/ComponentRegistry.h"

namespace engine {

namespace {
// Scene files name the shader; an unknown name keeps the current one (FindShader logs it).
const Registrar<MeshRenderer> kMeshRenderer("MeshRenderer", [](auto& t) {
    t.Setter("shader", [](MeshRenderer& r, const nlohmann::json& j, const SceneContext&) {
         if (const Shader* s = FindShader(j.get<std::string>()))
             r.material.shader = s;
     }).Setter("color", [](MeshRenderer& r, const nlohmann::json& j, const SceneContext&) {
        r.material.color = detail::ReadColor(j);
    });
});
}  // namespace

}  // namespace engine

/*
 * Searches a small table built on the first call and kept until the program ends, so callers can
 * hold on to the returned pointer.
 */
#include "engine/render/Material.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {

const Shader* FindShader(std::string_view name) {
    static const std::array<Shader, 2> kShaders{{
        {"Simple Lit", true, true},
        {"Unlit Color", false, false},
    }};
    for (const auto& s : kShaders) {
        if (s.name == name)
            return &s;
    }
    Log::Error("FindShader: no shader named " + std::string(name));
    return nullptr;
}

}  // namespace engine

/*
 * Turns two surfaces' material values into one contact value, and mode names into the modes that
 * choose the formula. Unknown names give an empty result, leaving the fallback to the caller.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace engine {

std::optional<CombineMode> ParseCombineMode(std::string_view name) {
    if (name == "average")
        return CombineMode::Average;
    if (name == "minimum")
        return CombineMode::Minimum;
    if (name == "multiply")
        return CombineMode::Multiply;
    if (name == "maximum")
        return CombineMode::Maximum;
    return std::nullopt;
}

const PhysicsMaterial& PhysicsMaterial::Default() {
    static const PhysicsMaterial kDefault;
    return kDefault;
}

float CombineValues(float a, CombineMode modeA, float b, CombineMode modeB) {
    // Enumerator order is the priority, so reordering CombineMode changes results: 0.6 with
    // Average against 0.2 with Minimum gives 0.2, not 0.4.
    switch (std::max(modeA, modeB)) {
        case CombineMode::Average:
            return (a + b) * 0.5f;
        case CombineMode::Minimum:
            return std::min(a, b);
        case CombineMode::Multiply:
            return a * b;
        case CombineMode::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace engine

#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How the values of two touching surfaces make the one value of their contact.
enum class CombineMode { Average, Minimum, Multiply, Maximum };

// Reads "average", "minimum", "multiply" or "maximum"; anything else answers nothing.
std::optional<CombineMode> ParseCombineMode(std::string_view name);

// Surface properties of a collider. Shared by pointer, so a change of a field reaches every
// collider that uses the material at its next contact.
struct PhysicsMaterial {
    float bounciness = 0;          // 0: no bounce, 1: no energy lost
    float staticFriction = 0.6f;   // while the surfaces do not slide over each other
    float dynamicFriction = 0.6f;  // while they slide
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;

    static const PhysicsMaterial& Default();
};

// The contact value of two surfaces' values. When the two surfaces ask for different modes,
// the mode later in the order average, minimum, multiply, maximum applies.
float CombineValues(float a, CombineMode modeA, float b, CombineMode modeB);

}  // namespace engine

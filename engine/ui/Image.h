#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveObject.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A rectangle filling its object's rect: a solid `color`, or `texture` tinted by it.
// `hitTarget`: it catches pointer input (and so covers what lies below it).
class Image : public Copyable<Image> {
public:
    Color color = Color::White();
    Handle<Texture> texture;
    bool hitTarget = true;
};

}  // namespace engine

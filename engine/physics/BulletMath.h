#pragma once

// Conversions between the engine's vectors and Bullet's, for the physics sources only.
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine::detail {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

}  // namespace engine::detail

// What the model builders share: the names they use and the placement shorthand.
#pragma once

#include "content/models/models.h"

namespace content::models::kit {

using engine::Color;
using engine::ModelBuilder;
using engine::Quaternion;
using engine::Vector3;
namespace math = engine::math;

inline ModelBuilder::Place At(Vector3 p, Quaternion q = math::kIdentity) { return {p, q}; }
inline const Quaternion kHanging = math::AngleAxis(180.0f, {1, 0, 0});  // a cylinder along +Y hangs down

}  // namespace content::models::kit

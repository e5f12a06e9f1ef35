// TriangleMesh: vertices and triangle indices in local space, shared by mesh colliders,
// mesh renderers and the navmesh input. Plain value type.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TriangleMesh {
  std::vector<Vector3> vertices;  // local space, metres before scale
  std::vector<uint32_t> indices;  // three per triangle, into `vertices`
};

}  // namespace engine

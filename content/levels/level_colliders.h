// The level's triangle-mesh colliders (ground and shore edge), kept in their own file: the
// physics mesh type and the renderer's mesh type share a name and cannot meet in one file.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace content::level {

// A static triangle-mesh collider on `go` (world-space vertices for an object at the origin).
void AddMeshCollider(engine::GameObject* go, std::vector<engine::Vector3> vertices, std::vector<uint32_t> indices);

}  // namespace content::level

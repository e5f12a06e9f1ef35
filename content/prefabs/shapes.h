// Building blocks for the models of the level and the prefabs: a named child object carrying one
// coloured primitive renderer. Models are made of these, as a scene editor would stack meshes.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"

namespace content::shapes {

using engine::Color;
using engine::MeshShape;
using engine::Vector3;

// A child of `parent` at `localPosition` with a renderer of `shape`; `size` is the box's edges,
// the sphere's diameter (x) or the capsule's diameter (x) and length (y). The child takes the
// parent's layer.
engine::MeshRenderer* Part(engine::GameObject* parent, std::string name, MeshShape shape, Vector3 localPosition,
                           Vector3 size, Color color);

}  // namespace content::shapes

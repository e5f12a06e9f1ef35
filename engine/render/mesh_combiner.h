// Mesh combining: the renderers under an object that share a material (colour, colour scheme,
// shadow flag) become one triangle mesh on a new child named "Combined mesh", so the renderer
// draws one mesh per material instead of one per part. The originals are disabled, not
// removed (colliders and names stay); a material used by one renderer only is left alone.
// Meant for static props: a combined part no longer follows its own object. Works without a
// window (the shapes' triangles are built on the CPU), so headless runs see the same objects.
#pragma once

#include "engine/core/engine.h"

namespace engine {

class MeshRenderer;

// Combines under `root` (its own renderer included); returns how many meshes were made.
int CombineMeshes(GameObject& root);

// Combines its object's children when it starts.
class MeshCombiner final : public Component {
 public:
  void Start() override { combined_ = CombineMeshes(gameObject()); }
  int combinedMeshes() const { return combined_; }

 private:
  int combined_ = 0;
};

}  // namespace engine

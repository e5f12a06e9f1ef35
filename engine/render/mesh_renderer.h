// MeshRenderer: draws a simple shape (box, sphere, capsule, plane, height field or triangle
// mesh) on its object with a colour and a colour scheme. Needs no window: the visibility
// system (headless and desktop alike) keeps `isVisible` and sends the became-visible /
// became-invisible callbacks; the desktop renderer only draws what is visible.
#pragma once

#include "engine/core/triangle_mesh.h"

#include <memory>

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/bounds.h"
#include "engine/render/model.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class MeshShape { Box, Sphere, Capsule, Plane, HeightField, TriangleMesh, Model };
// How the surface is lit: Water animates waves and reads its model's vertex colours as the
// depth tint (rgb) and foam (alpha).
enum class MeshMaterial { Standard, Water };

// A grid of heights in the object's XZ plane: `columns` points along +X, `rows` along +Z,
// `cellSize` metres apart, starting at the local origin. heights[row * columns + column].
struct HeightField {
  int columns = 0;
  int rows = 0;
  float cellSize = 1.0f;  // metres
  std::vector<float> heights;
  bool valid() const { return columns >= 2 && rows >= 2 && heights.size() == size_t(columns) * size_t(rows); }
};


class MeshRenderer final : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  MeshShape shape = MeshShape::Box;
  Vector3 center{0.0f};          // local offset of the shape
  Vector3 size{1.0f};            // box edges; plane: x and z extents (y unused); metres
  float radius = 0.5f;           // sphere and capsule; metres
  float height = 2.0f;           // capsule, end to end along local Y; metres

 private:
  // Read with the shape above by every culling pass: on the same cache line.
  std::shared_ptr<const Model> model_;
  bool visible_ = false;

 public:
  Color color = Color::White();  // the material colour
  int textureIndex = 0;          // colour scheme: 0 plain, others a pattern and tint
  MeshMaterial material = MeshMaterial::Standard;
  bool castShadows = true;
  // Drawn from both sides. Closed shapes leave it off and lose their hidden back faces; a plane
  // is always two-sided.
  bool doubleSided = false;

  // A place only drawing uses, when set: a window draws the shape at `drawnOn`'s pose (a joint
  // that only moves when drawn, such as a hand) times `drawnOffset`, for as long as this object
  // hangs under an ancestor of `drawnOn`. Its transform, children and bounds, which game state
  // reads, stay where they are.
  Ref<GameObject> drawnOn;
  Matrix4 drawnOffset{1.0f};
  // The object-to-world matrix the shape is drawn with.
  Matrix4 drawnMatrix() const;

  // Shape data for the two data-driven shapes; setting them bumps meshVersion().
  void SetHeightField(HeightField field);
  void SetMesh(TriangleMesh mesh);
  const HeightField& heightField() const { return heightField_; }
  const TriangleMesh& mesh() const { return mesh_; }
  // A shared model (sets the shape to Model); many renderers may draw the same one.
  void SetModel(std::shared_ptr<const Model> model);
  const std::shared_ptr<const Model>& model() const { return model_; }
  uint64_t meshVersion() const { return meshVersion_; }

  // The shape's box in local space and in the world.
  Bounds localBounds() const;
  Bounds bounds() const;

  // Seen by some enabled camera at the last culling pass (end of frame). A renderer whose
  // object has no visibility callbacks is left out of the pass and answers this when asked:
  // from where it is now, against the cameras as they were at that pass.
  bool isVisible() const;

  // Every renderer alive, in creation order (the culling pass and the GL renderer walk it).
  static const std::vector<MeshRenderer*>& All();
  // Bumped whenever a renderer is made or goes.
  static uint64_t registryVersion();

 private:
  friend class VisibilitySystem;
  HeightField heightField_;
  TriangleMesh mesh_;
  Bounds dataBounds_;  // of the height field or mesh
  uint64_t meshVersion_ = 0;
  uint64_t bornAfterPass_ = 0;  // the culling passes run before it was made
};

}  // namespace engine

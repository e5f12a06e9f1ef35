// Collider: the base of every physics shape on a GameObject (box, sphere, capsule, triangle
// mesh, character mover). Its object owns it. While it is enabled and its object active it is
// in the physics world: enabling, disabling or deactivating adds or removes it at once. It moves
// with the nearest enabled Rigidbody on its object or above; without one it is static (game
// code may still move it through its Transform). Tag and layer are its object's.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/bounds.h"

namespace engine {

class Rigidbody;
struct TriangleMesh;

namespace detail {
struct ColliderState;
class WorldImpl;

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Character };

// The shape a collider asks for, in its object's local units (before scale).
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vector3 size{1.0f};   // box: full size
  float radius = 0.5f;  // sphere, capsule, character
  float height = 2.0f;  // capsule, character: end to end, caps included
  int direction = 1;    // capsule axis: 0 = X, 1 = Y, 2 = Z
};
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  // A trigger reports overlaps (OnTrigger*) and blocks nothing.
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);

  // Offset of the shape from the object's origin, in its local space (metres before scale).
  Vector3 center() const { return center_; }
  void setCenter(const Vector3& c);

  // The world-space box around the shape; a zero box at the object while out of the world.
  Bounds bounds() const;
  // The same box where the object stands now, without syncing the physics world first: for
  // onlookers (the console, the demo), whose look must not change what the world does next. A
  // sync updates the broadphase at once, and when it comes changes the order of later contacts.
  // A collider on a body gives the box the body had at its last sync.
  Bounds boundsWithoutSync() const;

  // The rigid body this collider moves with (its object's or an ancestor's), or null.
  Rigidbody* attachedRigidbody() const;

  // Whether the collider is in the physics world right now.
  bool inWorld() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider() = default;
  virtual detail::ShapeDesc shapeDesc() const = 0;
  // Subclasses call this after changing a shape parameter.
  void ShapeChanged();
  // Called once the world holds the new centre or shape.
  virtual void ShapeMoved() {}

 private:
  friend class detail::WorldImpl;
  bool isTrigger_ = false;
  Vector3 center_{0.0f};
  detail::ColliderState* state_ = nullptr;  // owned by the physics world's records
};

}  // namespace engine

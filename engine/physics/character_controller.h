// CharacterController: an upright capsule moved by game code, not by forces. Move(motion)
// sweeps it through the world, climbs steps and walkable slopes, slides along what blocks it,
// then moves its Transform and reports each collider it touched once to its object's
// components (OnControllerColliderHit). It is a collider itself, never a trigger.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

enum class CollisionFlags : unsigned {
  None = 0,
  Sides = 1u << 0,
  Above = 1u << 1,
  Below = 1u << 2,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool Any(CollisionFlags f) { return static_cast<unsigned>(f) != 0; }

// A new centre or size that leaves the capsule inside something pushes it out at once, upwards
// where the push would drive it into the ground.
// Triggers see it, dynamic bodies bump into it, queries find it; it pushes nothing. Triggers,
// its own rigid body's colliders and colliders ignored with Physics::IgnoreCollision never
// block it. A Rigidbody on its object carries its child colliders: keep that body kinematic,
// or the simulation and the mover fight over the pose.
class CharacterController final : public Collider {
 public:
  // Moves by `motion` (metres, world space). Returns where it was blocked; does nothing while
  // the controller is out of the world or the motion is shorter than minMoveDistance.
  CollisionFlags Move(const Vector3& motion);

  bool isGrounded() const { return Any(flags_ & CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  Vector3 velocity() const { return velocity_; }  // metres/second over the last Move

  float radius() const { return radius_; }  // local units; scaled by the larger of x and z
  void setRadius(float r);
  float height() const { return height_; }  // end to end; scaled by y
  void setHeight(float h);
  float slopeLimit() const { return slopeLimit_; }  // degrees; steeper ground is a wall
  void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
  float stepOffset() const { return stepOffset_; }  // metres it can step up
  void setStepOffset(float m) { stepOffset_ = m < 0 ? 0 : m; }
  // Contact tolerance: ground and walls this close to the capsule count as touched.
  float skinWidth() const { return skinWidth_; }
  void setSkinWidth(float m) { skinWidth_ = m < 0.001f ? 0.001f : m; }
  float minMoveDistance() const { return minMoveDistance_; }
  void setMinMoveDistance(float m) { minMoveDistance_ = m < 0 ? 0 : m; }

 protected:
  detail::ShapeDesc shapeDesc() const override;
  void ShapeMoved() override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  float slopeLimit_ = 45.0f;
  float stepOffset_ = 0.3f;
  float skinWidth_ = 0.08f;
  float minMoveDistance_ = 0.001f;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_{0.0f};
};

}  // namespace engine

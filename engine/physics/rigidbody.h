// Rigidbody: makes its object's colliders (and those of children without a body of their own)
// one simulated body. Dynamic bodies fall, collide and write their pose back to the Transform
// after each physics step; kinematic bodies follow their Transform and push dynamic ones.
// Moving the Transform from game code teleports the body before the next step. The body turns
// about the volume-weighted centre of its colliders. A body with no solid collider is not
// simulated (it stays where its Transform puts it) but still counts as a mover for triggers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

namespace detail {
struct BodyState;
class WorldImpl;
}  // namespace detail

enum class ForceMode {
  Force,           // newtons, applied over the next step
  Acceleration,    // metres/second², over the next step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres/second, at once, whatever the mass
};

enum class RigidbodyConstraints : unsigned {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool Any(RigidbodyConstraints c) { return static_cast<unsigned>(c) != 0; }

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }  // kilograms, > 0
  void setMass(float kg);
  float drag() const { return drag_; }  // per second; 0 = none
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);
  RigidbodyConstraints constraints() const { return constraints_; }  // world axes
  void setConstraints(RigidbodyConstraints c);

  Vector3 velocity() const;  // metres/second; zero while kinematic
  void setVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians/second about world axes
  void setAngularVelocity(const Vector3& w);

  // Ignored while kinematic or out of the world.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::WorldImpl;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 velocity_{0.0f};  // kept while out of the world
  Vector3 angularVelocity_{0.0f};
  detail::BodyState* state_ = nullptr;  // while enabled and active
};

}  // namespace engine

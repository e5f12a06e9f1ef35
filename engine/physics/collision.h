// Contact records handed to physics callbacks: `Collision` for OnCollisionEnter/Stay/Exit and
// `ControllerColliderHit` for a character mover's OnControllerColliderHit. The physics world
// builds them for one callback; the pointers in them are valid during that callback only.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  Vector3 point{0.0f};      // world position, metres
  Vector3 normal{0.0f};     // unit; points from the other collider towards this one
  float separation = 0.0f;  // metres; negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What the receiving side learns about the other side of a touching pair.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the rigid body the other collider moves with, if any
  std::vector<ContactPoint> contacts;  // empty on exit
  Vector3 relativeVelocity{0.0f};    // metres/second: other's velocity minus this one's, before the step

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

// One collider the character mover touched during a Move (reported once per collider per Move).
struct ControllerColliderHit {
  CharacterController* controller = nullptr;
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the touched collider's object
  Rigidbody* rigidbody = nullptr;    // the rigid body the touched collider moves with, if any
  Vector3 point{0.0f};               // world contact point, metres
  Vector3 normal{0.0f};              // unit surface normal at the point, facing the mover
  Vector3 moveDirection{0.0f};       // unit direction of the whole Move
  float moveLength = 0.0f;           // metres travelled in this Move before the contact
};

}  // namespace engine

// A boat prop that breaks when a crocodile (the player or a rival) rams it: the boat goes and
// a short broken-wood animation ("Props/wood_animation_for_boat_ 1") falls apart where the
// crocodile hit it. On each boat: a solid hull for the crocodile to bump into, and a trigger a
// little larger than the hull, since a character mover stops short of what it walks into; a
// boat with a rigid body of its own also breaks on a plain collision.
#pragma once

#include <string_view>

#include "engine/core/engine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class PlayerTriggersWithBoat : public engine::Component {
 public:
  static constexpr std::string_view kBrokenBoatPath = "Props/wood_animation_for_boat_ 1";
  static constexpr float kDebrisSeconds = 2.0f;

  void OnCollisionEnter(const engine::Collision& c) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Break(engine::GameObject& rammer, engine::Rigidbody* body);
  bool broken_ = false;  // a boat breaks once, even when two crocodiles hit it in one step
};

}  // namespace game

// The land probe: a trigger volume kept 4 m behind the crocodile. Once it touches land the
// swimming capsule is let down toward the ground, and after about a second of moving on land
// it re-arms the shore edge ("Water1") so the edge carries the animal again. Its own object,
// with a kinematic rigid body so its trigger reports; runs while the gameplay hub exists.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"

namespace game {

class Player1;

class PlayerGroundSeaController : public engine::Component {
 public:
  static constexpr float kTrailDistance = 4.0f;  // metres behind the animal
  static constexpr float kLowerRate = 22.0f;     // per second, toward the lowered centre
  static constexpr float kLowestCenterY = 0.51f;
  static constexpr float kRearmSeconds = 1.0f;

  engine::Ref<engine::Transform> Crocodile;
  bool TriggeredLand = false;   // touched land since the animal last touched water
  float timer = kRearmSeconds;  // seconds until the shore edge returns
  engine::Ref<engine::CharacterController> PlayerController;
  engine::Ref<Player1> PlayerObj;
  engine::Ref<engine::Collider> Water1Collider;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  bool StickDeflected() const;
};

}  // namespace game

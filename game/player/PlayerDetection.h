// The fleeing trigger on a trigger volume under each human or animal that can flee: while the
// crocodile is inside it the NPC runs, otherwise it walks. Finds the NPC's animator, agent and
// wandering brain among its parents when created (a brain set in the scene is kept otherwise).
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"

namespace game {

class WanderingAI;

class PlayerDetection : public engine::Component {
 public:
  static constexpr int kMaleScream = 2;  // the sound manager's human sound for a fleeing man
  float WalkSpeed = 1.5f;                // metres/second while the crocodile is away (scene)
  float RunSpeed = 4.0f;                 // metres/second while it is inside the trigger (scene)
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<WanderingAI> wanderingAI;
  engine::Ref<engine::CharacterController> _playerCharacterController;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  bool IsHuman() const;  // the NPC above is tagged "Enemy"
  void Pace(bool running, float speed);
  void StartBeachBallPlayerWandering();
};

}  // namespace game

// The wandering brain of ordinary humans and animals: heads for a random reachable point
// around itself and picks the next one once it is nearly there, until the NPC is grabbed.
// Rival crocodiles claim an NPC through `isOccupied` so no two chase the same prey.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/navigation/navmesh_agent.h"

namespace game {

class NPCDestroyController;

class WanderingAI : public engine::Component {
 public:
  static constexpr float kArrivalDistance = 2.0f;  // metres left at which the next point is chosen

  float wanderRadius = 50.0f;  // metres around the NPC searched for the next point
  bool isMove = true;          // whether the NPC wanders; the beach-ball game switches it on
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<NPCDestroyController> __npcDestroyController;
  bool isOccupied = false;  // a rival crocodile has claimed this NPC

  // A navigation-mesh point near a random point within `dist` of `origin`; +infinity (which no
  // agent accepts) when the mesh has no point within `dist` of it.
  static engine::Vector3 RandomNavSphere(const engine::Vector3& origin, float dist, int layermask);

  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void HeadSomewhere();
};

}  // namespace game

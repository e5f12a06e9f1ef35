// The jet ski: circles the level's jet-ski route point by point (1, 2, ..., n-1, 0, 1, ...).
// Rammed by the crocodile it stops for good 3 seconds later; the first ram also throws the rider
// off: the full rider NPC is detached, shown in place of the riding model and falls into the sea,
// from where it swims ashore.
#pragma once

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/navigation/navmesh_agent.h"

namespace game {

class Jet_Ski_Move : public engine::Behaviour {
 public:
  static constexpr float kPointReached = 2.0f;  // metres
  static constexpr float kStopDelay = 3.0f;     // seconds after a ram

  std::int32_t RandomNumber = 0;
  engine::Ref<engine::GameObject> CharacterChildSimple;  // the rider model shown while riding
  engine::Ref<engine::GameObject> CharacterAI;           // the full rider, until it is thrown off
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::GameObject> player;

  Jet_Ski_Move();
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;

  void GenrateRandomPath();
  void Stop_Ski();

 private:
  const std::vector<engine::Ref<engine::GameObject>>* Route() const;
  void ReleaseRider();
};

}  // namespace game

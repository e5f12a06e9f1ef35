// The activation range: a trigger volume marking the live part of the level. An NPC whose body
// enters it wakes (physics, animator, brain, removal countdown); one that leaves it sleeps
// until it comes back. Navigation agents and wandering are left running either way.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/collider.h"

namespace game {

class NPCDisableEnableInSpecificRange : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Whether the collider is an NPC's body: a solid collider on an object that carries one of
  // the NPC components. Triggers under NPCs and everything else pass by unnoticed.
  static bool IsNPCBody(const engine::Collider& c);
  // The switches themselves, also for NPCs placed or spawned by code.
  static void Wake(engine::GameObject& npc, const engine::Collider& by);
  static void Sleep(engine::GameObject& npc);
};

}  // namespace game

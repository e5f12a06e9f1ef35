// On a renderer object under an NPC: holds the NPC's navigation agent while no camera sees the
// renderer and lets it go on once one does. In the kill race unseen NPCs keep moving, since
// the rival crocodiles hunt them wherever they are.
#pragma once

#include "engine/core/engine.h"
#include "engine/navigation/navmesh_agent.h"

namespace game {

class NavmeshAgentRendererScript : public engine::Component {
 public:
  engine::Ref<engine::NavMeshAgent> _navmeshAgent;

  void Awake() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;

 private:
  void Hold(bool stopped);
};

}  // namespace game

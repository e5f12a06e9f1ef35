/*
 * Both visibility events go through one helper that sets isStopped on the agent cached in Awake; a
 * missing, inactive or disabled agent, or MaxKill mode, leaves the flag as it was.
 */
#include "game/npc/NavmeshAgentRendererScript.h"

#include "game/core/GameMode.h"
#include "game/core/Variables.h"

namespace game {

void NavmeshAgentRendererScript::Awake() { _navmeshAgent = GetComponentInParent<engine::NavMeshAgent>(); }

void NavmeshAgentRendererScript::OnBecameVisible() { Hold(false); }
void NavmeshAgentRendererScript::OnBecameInvisible() { Hold(true); }

void NavmeshAgentRendererScript::Hold(bool stopped) {
  engine::NavMeshAgent* agent = _navmeshAgent.get();
  if (!agent || !agent->isActiveAndEnabled() || Variables::_gameMode == GameMode::MaxKill) return;
  agent->isStopped = stopped;
}

}  // namespace game

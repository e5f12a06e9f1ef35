/*
 * Schedules a delayed call that loads a prefab and instantiates it, with a flag against repeats.
 */
#include "game/missions/MissionObjective.h"

#include "engine/core/resources.h"

namespace game {

MissionObjective::MissionObjective() {
  RegisterMessage("instantiateMissionObjective", [this] { instantiateMissionObjective(); });
}

void MissionObjective::Start() { Invoke("instantiateMissionObjective", kDelaySeconds); }

void MissionObjective::instantiateMissionObjective() {
  if (shown_) return;
  engine::Prefab popUp = engine::Resources::Load(kPopUpResource);
  if (!popUp) return;
  // Set only after a successful load, so a call that found no prefab leaves a later one free to
  // try.
  shown_ = true;
  engine::Instantiate(popUp, &transform());
}

}  // namespace game

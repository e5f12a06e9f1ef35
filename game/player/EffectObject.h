// The crocodile's effects (footprints, hit and healing bursts, bubbles): scene objects that show
// while they play. Playing shows the object, restarting shows it afresh (its components wake
// again), stopping hides it. Absent effects are skipped.
#pragma once

#include "engine/core/engine.h"

namespace game::effect {

inline bool IsPlaying(const engine::Ref<engine::GameObject>& e) { return e && e->activeSelf(); }
inline void Play(const engine::Ref<engine::GameObject>& e) {
  if (e) e->SetActive(true);
}
inline void Restart(const engine::Ref<engine::GameObject>& e) {
  if (!e) return;
  e->SetActive(false);
  e->SetActive(true);
}
inline void Stop(const engine::Ref<engine::GameObject>& e) {
  if (e) e->SetActive(false);
}

}  // namespace game::effect

// The menu camera's pivot moves between mount points as screens are shown (the main menu and
// the character screen each have their own view of the menu model).
#pragma once

#include "engine/core/engine.h"

namespace game {

// Puts `pivot` under `mount` with no local offset or rotation; absent objects are skipped.
inline void MountMenuCamera(const engine::Ref<engine::GameObject>& pivot, const engine::Ref<engine::GameObject>& mount) {
  if (!pivot || !mount) return;
  engine::Transform& t = pivot->transform();
  t.SetParent(&mount->transform(), false);
  t.setLocalPosition(engine::Vector3(0.0f));
  t.setLocalRotation(engine::math::kIdentity);
}

}  // namespace game

#include "game/missions/Chest.h"

#include "game/missions/References.h"

namespace game {

void Chest::Start() {
  if (References* refs = References::Instance.get()) cam = refs->GetPlayer();
}

void Chest::LateUpdate() {
  engine::Transform* player = cam.get();
  if (!player) return;
  engine::Vector3 at = player->position();
  at.y = transform().position().y;  // turns about the vertical only, so it never tips over
  if (at != transform().position()) transform().LookAt(at);
}

}  // namespace game

/*
 * Instantiates the template once in Start, passing this object's transform.
 */
#include "game/npc/SpawnObject.h"

namespace game {

void SpawnObject::Start() {
  if (objectToSpawn) engine::Instantiate(objectToSpawn, &transform());
}

}  // namespace game

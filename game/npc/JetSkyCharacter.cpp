/*
 * Switches the animator's Swim parameter on at water contact; nothing here switches it off again.
 */
#include "game/npc/JetSkyCharacter.h"

#include "engine/physics/collision.h"

namespace game {

void JetSkyCharacter::OnCollisionEnter(const engine::Collision& c) {
  if (c.gameObject && c.gameObject->CompareTag("Water"))
    if (engine::Animator* a = Anim.get()) a->SetBool("Swim", true);
}

}  // namespace game

/*
 * Start launches a timer of TimeToDestroy seconds that ends by destroying the object or, with
 * destroy off, deactivating it.
 */
#include "game/fx/SelfDestroy.h"

#include "engine/core/coroutine.h"

namespace game {

void SelfDestroy::Start() { StartCoroutine(Later()); }

engine::Coroutine SelfDestroy::Later() {
  co_await engine::WaitForSeconds(TimeToDestroy);
  if (destroy)
    engine::Destroy(&gameObject());
  else
    gameObject().SetActive(false);
}

}  // namespace game

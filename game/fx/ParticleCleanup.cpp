/*
 * StopParticles acts once from a timed coroutine, while the other two ask Finished in every
 * LateUpdate and differ only in which object they destroy.
 */
#include "game/fx/ParticleCleanup.h"

#include "engine/core/coroutine.h"

namespace game {
namespace {

// An object without an emitter never counts as finished, so it is left in place.
bool Finished(const engine::GameObject& go) {
  const auto* ps = go.GetComponent<engine::ParticleSystem>();
  return ps && !ps->IsAlive();
}

}  // namespace

void StopParticles::Awake() {
  successEffect = gameObject().GetComponent<engine::ParticleSystem>();
  StartCoroutine(StopLater());
}

engine::Coroutine StopParticles::StopLater() {
  co_await engine::WaitForSeconds(kStopAfterSeconds);
  if (engine::ParticleSystem* ps = successEffect.get()) ps->Stop();
}

void DestroyParticles::LateUpdate() {
  if (Finished(gameObject())) engine::Destroy(&gameObject());
}

void DestroyChildParticles::LateUpdate() {
  if (!Finished(gameObject())) return;
  // At the top of the hierarchy there is no parent, and nothing is removed.
  if (engine::Transform* parent = transform().parent()) engine::Destroy(&parent->gameObject());
}

}  // namespace game

/*
 * Caches the animator in Awake and enables or disables it from the two visibility events; without
 * one they do nothing.
 */
#include "game/npc/RendererScript.h"

namespace game {

void RendererScript::Awake() { _animator = GetComponentInParent<engine::Animator>(); }

void RendererScript::OnBecameVisible() {
  if (engine::Animator* a = _animator.get()) a->setEnabled(true);
}

void RendererScript::OnBecameInvisible() {
  if (engine::Animator* a = _animator.get()) a->setEnabled(false);
}

}  // namespace game

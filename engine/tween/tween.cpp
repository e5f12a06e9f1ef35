/*
 * Starts, stops and counts tweens that live as components on a game object. Each starter first
 * kills the tweens it would compete with, then adds a new component and fills in its fields before
 * returning it to the caller.
 */
#include "engine/tween/tween.h"

namespace engine {

namespace {

template <class T>
void KillAll(GameObject& go) {
  for (T* t : go.GetComponents<T>()) t->Kill();
}

template <class T>
T* Start(GameObject& go, float seconds, Ease ease) {
  T* t = go.AddComponent<T>();
  t->duration = seconds;
  t->ease = ease;
  return t;
}

MoveTween* Move(GameObject& go, const Vector3& target, float seconds, Ease ease, bool local) {
  // World and local moves share one component type, so either kind replaces the other.
  KillAll<MoveTween>(go);
  MoveTween* t = Start<MoveTween>(go, seconds, ease);
  t->target = target;
  t->local = local;
  return t;
}

}  // namespace

MoveTween* Tween::MoveTo(GameObject& go, const Vector3& target, float seconds, Ease ease) {
  return Move(go, target, seconds, ease, false);
}

MoveTween* Tween::MoveToLocal(GameObject& go, const Vector3& target, float seconds, Ease ease) {
  return Move(go, target, seconds, ease, true);
}

ScaleTween* Tween::ScaleTo(GameObject& go, const Vector3& target, float seconds, Ease ease) {
  KillAll<ScaleTween>(go);
  ScaleTween* t = Start<ScaleTween>(go, seconds, ease);
  t->target = target;
  return t;
}

PunchScaleTween* Tween::PunchScale(GameObject& go, const Vector3& amount, float seconds) {
  // Killing comes before starting: the old punch or shake puts the scale back first, so the new
  // one does not capture a wobbling scale as its base.
  KillAll<PunchScaleTween>(go);
  KillAll<ShakeScaleTween>(go);
  // The ease has no effect here, as a punch follows its own curve.
  PunchScaleTween* t = Start<PunchScaleTween>(go, seconds, Ease::Linear);
  t->amount = amount;
  return t;
}

ShakeScaleTween* Tween::ShakeScale(GameObject& go, const Vector3& amount, float seconds) {
  KillAll<PunchScaleTween>(go);
  KillAll<ShakeScaleTween>(go);
  ShakeScaleTween* t = Start<ShakeScaleTween>(go, seconds, Ease::Linear);
  t->amount = amount;
  return t;
}

int Tween::Stop(GameObject& go) {
  int n = 0;
  for (Tweener* t : go.GetComponents<Tweener>())
    if (t->isActive()) {
      t->Kill();
      ++n;
    }
  return n;
}

int Tween::Count(const GameObject& go) {
  int n = 0;
  for (Tweener* t : go.GetComponents<Tweener>()) n += t->isActive() ? 1 : 0;
  return n;
}

}  // namespace engine

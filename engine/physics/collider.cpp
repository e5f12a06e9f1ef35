/*
 * Forwards a collider's lifecycle and edits to the physics world, with state_ as the gate: while
 * it is null, setters only store their value and queries return a fallback.
 */
#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/internal/world_impl.h"

namespace engine {

Collider::~Collider() {
  if (state_) detail::TheWorld().ForgetCollider(*this);
}

void Collider::OnEnable() { detail::TheWorld().AddCollider(*this); }

void Collider::OnDisable() {
  if (state_) detail::TheWorld().RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (state_) detail::TheWorld().ForgetCollider(*this);
}

void Collider::setIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  ShapeChanged();
}

void Collider::setCenter(const Vector3& c) {
  if (c == center_) return;
  center_ = c;
  // ShapeDesc carries no centre, so a new offset needs only a move, not the rebuild that
  // ShapeChanged asks for.
  if (!state_) return;
  detail::TheWorld().ColliderMoved(*this);
  ShapeMoved();
}

void Collider::ShapeChanged() {
  if (!state_) return;
  detail::TheWorld().RebuildCollider(*this);
  ShapeMoved();
}

Bounds Collider::bounds() const {
  if (!state_) return {transform().position(), Vector3(0.0f)};
  auto& w = detail::TheWorld();
  // This const getter can therefore change the physics world when autoSync is on.
  if (w.autoSync) w.SyncTransforms(false);
  return w.ColliderBounds(*this);
}

Bounds Collider::boundsWithoutSync() const {
  if (!state_) return {transform().position(), Vector3(0.0f)};
  return detail::TheWorld().ColliderBoundsAsPlaced(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return state_ ? detail::TheWorld().AttachedBody(*this) : nullptr; }

// A record can exist with role Out, so a non-null state_ alone does not prove membership.
bool Collider::inWorld() const { return state_ && state_->role != detail::Role::Out; }

}  // namespace engine

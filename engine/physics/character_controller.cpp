/*
 * Moves a character capsule by asking the physics world how far it can go, then applies that
 * displacement to the Transform and reports the touched colliders. Size changes go through
 * ShapeChanged, which calls ShapeMoved to push an overlapping capsule free.
 */
#include "engine/physics/character_controller.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/internal/world_impl.h"

namespace engine {

CollisionFlags CharacterController::Move(const Vector3& motion) {
  // A rejected move zeroes the velocity but keeps flags_, so isGrounded() still answers from the
  // last accepted Move.
  if (!inWorld() || glm::length(motion) < minMoveDistance_) {
    velocity_ = Vector3(0.0f);
    return CollisionFlags::None;
  }
  auto& w = detail::TheWorld();
  std::vector<ControllerColliderHit> hits;
  Vector3 delta(0.0f);
  flags_ = w.MoveCharacter(*this, motion, hits, delta);
  Transform& t = transform();
  t.setPosition(t.position() + delta);
  w.ColliderMoved(*this);
  float dt = Time::deltaTime();
  // Uses the distance really covered: 0.05 m allowed out of 0.1 m in 0.02 s gives 2.5 m/s.
  velocity_ = dt > 0.0f ? delta / dt : Vector3(0.0f);
  // Copied because a callback may destroy this controller or move it again before the return.
  CollisionFlags result = flags_;

  // Report after moving, each touched collider once; a callback may destroy anything.
  std::vector<Ref<Collider>> touched;
  touched.reserve(hits.size());
  for (const auto& h : hits) touched.emplace_back(h.collider);
  Ref<GameObject> self(&gameObject());
  for (size_t i = 0; i < hits.size() && self; ++i) {
    std::vector<Ref<Component>> receivers;
    // Callbacks may change the component list, so the loop below runs over a snapshot.
    for (const auto& c : self->components()) receivers.emplace_back(c.get());
    for (auto& r : receivers) {
      if (!touched[i]) break;
      if (Component* c = r.get(); c && c->isActiveAndEnabled()) c->OnControllerColliderHit(hits[i]);
    }
  }
  return result;
}

void CharacterController::setRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CharacterController::setHeight(float h) {
  if (h == height_) return;
  height_ = h;
  ShapeChanged();
}

void CharacterController::ShapeMoved() {
  if (!inWorld()) return;
  auto& w = detail::TheWorld();
  const Vector3 delta = w.ResolveCharacter(*this);
  if (glm::dot(delta, delta) <= 0.0f) return;
  transform().setPosition(transform().position() + delta);
  w.ColliderMoved(*this);
}

detail::ShapeDesc CharacterController::shapeDesc() const {
  detail::ShapeDesc d;
  d.kind = detail::ShapeKind::Character;
  d.radius = radius_;
  d.height = height_;
  return d;
}

}  // namespace engine

#include "game/player/PlayerTriggersWithBoat.h"

#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace game {

namespace {

bool IsCrocodile(const engine::GameObject& go) { return go.CompareTag("Player") || go.CompareTag("competitor"); }

}  // namespace

void PlayerTriggersWithBoat::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject) return;
  engine::GameObject* rammer = c.gameObject;
  // The collider hit may be an untagged child, so the object holding its rigid body is tried as
  // well.
  if (!IsCrocodile(*rammer) && c.rigidbody) rammer = &c.rigidbody->gameObject();
  if (IsCrocodile(*rammer)) Break(*rammer, c.rigidbody);
}

void PlayerTriggersWithBoat::OnTriggerEnter(engine::Collider& other) {
  // Only a collider on the crocodile's own object counts: the player's mover, or a rival's body,
  // which is a trigger. The wide detection triggers sit on untagged children.
  if (IsCrocodile(other.gameObject())) Break(other.gameObject(), other.attachedRigidbody());
}

void PlayerTriggersWithBoat::Break(engine::GameObject& rammer, engine::Rigidbody* body) {
  if (broken_) return;
  broken_ = true;
  const engine::Vector3 at = body ? body->transform().position() : rammer.transform().position();
  // The boat is removed before the debris is loaded, so it disappears even when the prefab can't
  // be found.
  engine::Destroy(&gameObject());

  engine::Prefab wood = engine::Resources::Load(kBrokenBoatPath);
  if (!wood) return;
  engine::GameObject* debris = engine::Instantiate(wood, at, engine::math::kIdentity);
  // Releases the debris body to physics so that it can fall.
  if (auto* rb = debris->GetComponentInChildren<engine::Rigidbody>(true)) rb->setIsKinematic(false);
  engine::Destroy(debris, kDebrisSeconds);
}

}  // namespace game

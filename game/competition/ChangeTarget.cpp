/*
 * Passes an entering object tagged Enemy or Animal to the Competitor on the direct parent; without
 * a parent or that component nothing happens.
 */
#include "game/competition/ChangeTarget.h"

#include "engine/physics/collider.h"
#include "game/competition/Competitor.h"

namespace game {

void ChangeTarget::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Enemy") && !other.CompareTag("Animal")) return;
  engine::Transform* parent = transform().parent();
  if (auto* rival = parent ? parent->gameObject().GetComponent<Competitor>() : nullptr)
    rival->ChangeTarget(&other.transform());
}

}  // namespace game

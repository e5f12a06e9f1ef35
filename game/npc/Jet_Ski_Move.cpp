/*
 * Steers the agent round the route held by References and reacts to being rammed. LateUpdate
 * measures the distance to the current point and calls GenrateRandomPath for the next one. A
 * collision with the crocodile schedules Stop_Ski, which disables the agent, and releases the
 * rider while CharacterAI is still set.
 */
#include "game/npc/Jet_Ski_Move.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "game/missions/References.h"
#include "game/npc/StartSwimming.h"

namespace game {

Jet_Ski_Move::Jet_Ski_Move() {
  RegisterMessage("Stop_Ski", [this] { Stop_Ski(); });
}

void Jet_Ski_Move::Awake() { agent = GetComponent<engine::NavMeshAgent>(); }

void Jet_Ski_Move::Start() {
  GenrateRandomPath();
  player = engine::GameObject::FindWithTag("Player");
}

const std::vector<engine::Ref<engine::GameObject>>* Jet_Ski_Move::Route() const {
  const References* refs = References::Instance.get();
  return refs ? &refs->JetSkiMovePoints : nullptr;
}

void Jet_Ski_Move::GenrateRandomPath() {
  const auto* route = Route();
  if (!route || route->empty()) return;
  RandomNumber += 1;
  if (RandomNumber >= static_cast<std::int32_t>(route->size())) RandomNumber = 0;
  const engine::GameObject* point = (*route)[static_cast<size_t>(RandomNumber)].get();
  engine::NavMeshAgent* a = agent.get();
  // An agent disabled by Stop_Ski gets no destination, though RandomNumber has already moved on.
  if (point && a && a->isActiveAndEnabled()) a->SetDestination(point->transform().position());
}

void Jet_Ski_Move::LateUpdate() {
  const auto* route = Route();
  // The index is a public field and the route belongs to another object, so both are checked
  // before each use.
  if (!route || RandomNumber < 0 || RandomNumber >= static_cast<std::int32_t>(route->size())) return;
  const engine::GameObject* point = (*route)[static_cast<size_t>(RandomNumber)].get();
  if (point && engine::math::Distance(point->transform().position(), transform().position()) <= kPointReached)
    GenrateRandomPath();
}

void Jet_Ski_Move::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject || !c.gameObject->CompareTag("Player")) return;
  Invoke("Stop_Ski", kStopDelay);
  if (CharacterAI) ReleaseRider();
}

void Jet_Ski_Move::ReleaseRider() {
  engine::GameObject* rider = CharacterAI.get();
  // The rider leaves the ski's hierarchy before it is shown, keeping its world pose, so it no
  // longer moves with the ski.
  rider->transform().SetParent(nullptr, true);
  if (engine::GameObject* model = CharacterChildSimple.get()) model->SetActive(false);
  rider->SetActive(true);
  if (auto* swim = rider->GetComponent<StartSwimming>()) swim->setEnabled(true);
  // A kinematic body ignores gravity, so this is what lets the rider fall.
  if (auto* body = rider->GetComponent<engine::Rigidbody>()) body->setIsKinematic(false);
  if (auto* box = rider->GetComponent<engine::BoxCollider>()) box->setEnabled(true);
  // Clearing the reference makes the release a one-time step: later rams find it empty and only
  // schedule the stop.
  CharacterAI.reset();
}

void Jet_Ski_Move::Stop_Ski() {
  if (engine::NavMeshAgent* a = agent.get()) a->setEnabled(false);
}

}  // namespace game

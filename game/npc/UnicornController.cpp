/*
 * Runs an armed NPC's frame in two steps: LateUpdate acts on the current state, then picks the
 * next one from the distance to the player. Cached flags mirror the animator's bools, so animation
 * and agent speeds change only on entering a state. A death or level-result event sets a flag that
 * skips the choice and leaves only patrolling. Damage arrives separately, through messages sent by
 * name.
 */
#include "game/npc/UnicornController.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/hunting/EventHandler.h"
#include "game/missions/References.h"
#include "game/npc/NPCSteering.h"
#include "game/player/PlayerController.h"

namespace game {

UnicornController::UnicornController() {
  // Handlers are registered by name at construction, before any other method can run. Both attack
  // names lead to the same method, so a clip that fires both would take the damage twice.
  RegisterMessage("AttackPlayer", [this] { AttackPlayer(); });
  RegisterMessage("AttackHit", [this] { AttackPlayer(); });  // the shared attack clip's event
  RegisterMessage("AssignRandomPosition", [this] { AssignRandomPosition(); });
}

// The handlers capture this object and are keyed by it, so OnDisable must remove them, or an event
// could call into an object that is gone.
void UnicornController::OnEnable() {
  EventHandler::playerCrocodileDied.Add(this, [this] { OnlyPatrol(); });
  EventHandler::OnLevelResult.Add(this, [this] { OnlyPatrol(); });
  if (References* refs = References::Instance.get()) _controller = refs->GetPlayerController();
}

void UnicornController::OnDisable() {
  EventHandler::playerCrocodileDied.Remove(this);
  EventHandler::OnLevelResult.Remove(this);
}

// Nothing in this class clears the flag again, and while it is set LateUpdate never reaches
// Decide.
void UnicornController::OnlyPatrol() {
  isOnlyPatrol = true;
  currentState = States::PETROL;
}

void UnicornController::Start() {
  currentState = States::PETROL;
  if (References* refs = References::Instance.get()) target = refs->GetPlayer();
  if (engine::Transform* player = target.get()) playerAnimator = player->GetComponent<engine::Animator>();
}

void UnicornController::LateUpdate() {
  if (isOnlyPatrol) {
    Patrol();
    ResetOthers();
    Walking(true);
    return;
  }
  Act();
  Decide();
}

void UnicornController::Act() {
  switch (currentState) {
    case States::ATTACK:
      ResetOthers();
      if (isRotateAllow) TurnTowardsPlayer();
      Attcking(true);
      break;
    case States::PURSUE:
      // The edge lookup only gates the chase: its result in hit is not used for the destination.
      // PredictedPoint runs only when the lookup succeeds and an agent exists, so its stored
      // player position advances only then.
      if (const engine::Transform* player = target.get())
        if (engine::NavMesh::FindClosestEdge(player->position(), &hit, engine::NavMesh::AllAreas))
          if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->SetDestination(PredictedPoint());
      ResetOthers();
      Running(true);
      break;
    case States::PETROL:
      Patrol();
      ResetOthers();
      Walking(true);
      break;
  }
}

States UnicornController::Decide() {
  const engine::Transform* player = target.get();
  if (!player) return currentState;
  const float d = engine::math::Distance(player->position(), transform().position());
  remainDistance = d;
  // With the defaults of 10 and 4 metres, a distance of 10 patrols, 7 pursues and exactly 4
  // attacks.
  if (d >= distanceToPursue) currentState = States::PETROL;
  else if (d > distanceToAttack) currentState = States::PURSUE;
  else currentState = States::ATTACK;
  return currentState;
}

engine::Vector3 UnicornController::PredictedPoint() {
  const engine::Transform* player = target.get();
  const engine::NavMeshAgent* agent = navMeshAgent.get();
  if (!player) return transform().position();
  const float dist = engine::math::Distance(transform().position(), player->position());
  const float speed = agent ? engine::math::Magnitude(agent->velocity()) : 0.0f;
  float prediction = targetDistPrediction;
  // Speed must exceed a non-negative quotient here, so the division by speed never meets zero.
  // With the defaults, 8 metres at 5 metres/second passes (5 > 0.4) and gives 8 / 5 * 20 = 32.
  if (speed > dist / targetDistPrediction) prediction = dist / speed * targetDistPredictionMult;
  const engine::Vector3 p = player->position();
  // The factor multiplies the player's movement since the previous call: 0.1 metres at a factor of
  // 32 aims 3.2 metres ahead. Storing the position must come after this line, or the movement
  // would be zero.
  const engine::Vector3 result = p + prediction * (p - targetPosition);
  targetPosition = p;
  return result;
}

void UnicornController::Patrol() {
  engine::NavMeshAgent* agent = navMeshAgent.get();
  if (waypoints.empty() || pausePetrol || !agent || steering::Remaining(*agent) > arriveDistance) return;
  const float now = engine::Time::time();
  // The first frame within arriveDistance stamps the time, and later frames wait until the pause
  // has run out from that stamp.
  if (waypointReachedTime == -1.0f) waypointReachedTime = now;
  if (now < waypointReachedTime + waypointPauseDuration) return;
  const auto count = static_cast<std::int32_t>(waypoints.size());
  if (randomPatrol) {
    // With a single point at index 0 the redraw loop below could never find a different index and
    // would hang the frame.
    if (count == 1) {
      waypointIndex = 0;
    } else {
      std::int32_t next;
      do next = engine::Random::Range(0, count);
      while (next == waypointIndex);
      waypointIndex = next;
    }
  }
  // An index outside the list or an object that is gone gives null, and the NPC is then sent to
  // its own position.
  const engine::GameObject* point =
      waypointIndex >= 0 && waypointIndex < count ? waypoints[static_cast<size_t>(waypointIndex)].get() : nullptr;
  agent->isStopped = false;
  agent->SetDestination(point ? point->transform().position() : transform().position());
  waypointReachedTime = -1.0f;
}

// Clears the flags of the other states along with their animator bools. The setters return early
// when their flag already matches, so without this a state entered a second time would not set its
// animation or speeds again.
void UnicornController::ResetOthers() {
  engine::Animator* a = animator.get();
  switch (currentState) {
    case States::ATTACK:
      walking_ = running_ = idle_ = surprise_ = false;
      if (a) a->SetBool("Walk", false), a->SetBool("Run", false);
      break;
    case States::PURSUE:
      walking_ = attacking_ = idle_ = surprise_ = false;
      if (a) a->SetBool("Walk", false), a->SetBool("Attack", false);
      break;
    case States::PETROL:
      running_ = attacking_ = idle_ = surprise_ = false;
      if (a) a->SetBool("Run", false), a->SetBool("Attack", false);
      break;
  }
}

void UnicornController::TurnTowardsPlayer() {
  if (const engine::Transform* player = target.get())
    steering::TurnTowards(transform(), player->position(), rotationSpeed * engine::Time::deltaTime());
}

// Does its work only when the value changes, so a new walkSpeed reaches the agent at the next
// entry into walking.
void UnicornController::Walking(bool v) {
  if (walking_ == v) return;
  walking_ = v;
  if (engine::Animator* a = animator.get()) a->SetBool("Walk", true);
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) {
    agent->speed = walkSpeed;
    agent->angularSpeed = angularWalkSpeed;
  }
}

void UnicornController::Running(bool v) {
  if (running_ == v) return;
  running_ = v;
  // Sits behind the early return, so this turn happens once on entering the run; the agent steers
  // from then on.
  if (isRotateAllow) TurnTowardsPlayer();
  if (engine::Animator* a = animator.get()) a->SetBool("Run", true);
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) {
    agent->speed = runSpeed;
    agent->angularSpeed = angularRunSpeed;
  }
}

void UnicornController::Attcking(bool v) {
  if (attacking_ == v) return;
  attacking_ = v;
  if (engine::Animator* a = animator.get()) a->SetBool("Attack", true);
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) {
    // Zero speeds hold the agent in place while its destination stays set; TurnTowardsPlayer does
    // the turning, and the next Walking or Running call restores the speeds.
    agent->speed = 0.0f;
    agent->angularSpeed = 0.0f;
  }
}

void UnicornController::AttackPlayer() {
  EventHandler* hub = EventHandler::Instance.get();
  // Once health is at or below 0, late animation events neither flash the player nor lower the bar
  // further.
  if (!hub || hub->health() <= 0.0f) return;
  if (engine::Animator* a = playerAnimator.get()) a->SetBool("GetHit", true);
  if (PlayerController* player = _controller.get()) player->PlayHitColor();
  hub->setHealth(hub->health() - attackDamage);
}

void UnicornController::ThisAiDied(engine::Transform& player) {
  engine::GameObject* w = weapon.get();
  if (!isWeapon || !w) return;
  // Detached first with its world pose kept, so the weapon falls from where it was held and no
  // longer follows the NPC.
  w->transform().SetParent(nullptr, true);
  // The body comes first, so that the shape joins it at once: a shape that stood alone for a
  // moment did not always meet the ground once the body took it over.
  auto* body = w->AddComponent<engine::Rigidbody>();
  // The weapon needs a solid shape of its own to land on the ground once thrown, thick enough
  // that a fall at its landing speed does not carry it through the ground within one step.
  if (!w->GetComponent<engine::BoxCollider>()) w->AddComponent<engine::BoxCollider>()->setSize({0.4f, 0.4f, 0.9f});
  body->AddForce(player.up() * kDropImpulse, engine::ForceMode::Impulse);
  body->AddForce(player.forward() * kDropImpulse, engine::ForceMode::Impulse);
}

void UnicornController::AssignRandomPosition() {
  // The random offset reaches up to 10 metres and the search another 10 around it, so the NPC can
  // land up to 20 metres away. When no land point is found it stays put.
  const engine::Vector3 around = transform().position() + engine::Random::insideUnitSphere() * kRandomPlaceRange;
  engine::NavMeshHit near;
  if (!engine::NavMesh::SamplePosition(around, &near, kRandomPlaceRange, engine::NavAreaMask::Land)) return;
  engine::NavMeshAgent* agent = navMeshAgent.get();
  // An active agent holds its own position on the mesh, so it is warped; setting the transform
  // alone would leave the two apart.
  if (agent && agent->isActiveAndEnabled()) agent->Warp(near.position);
  else transform().setPosition(near.position);
}

}  // namespace game

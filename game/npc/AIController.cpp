/*
 * Picks one of three states each frame from the distance to the player, then runs that state's
 * movement step and its mode switch. Patrol and Pursue steer the same navigation agent and share
 * the Arrived test, while the switches set the agent's speed and the animator's bools. Damage
 * takes a separate path: animation messages call Attack, which lowers the health held by the hub.
 */
#include "game/npc/AIController.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/hunting/EventHandler.h"
#include "game/missions/References.h"
#include "game/npc/NPCSteering.h"

namespace game {

AIController::AIController() {
  RegisterMessage("Attack", [this] { Attack(); });
  RegisterMessage("AttackHit", [this] { Attack(); });  // the shared attack clip's event
}

void AIController::Start() {
  if (References* refs = References::Instance.get()) target = refs->GetPlayer();
}

void AIController::Update() {
  switch (DecideState()) {
    case AIStates::Patrol:
      Patrol();
      Walking(true);
      break;
    case AIStates::Pursue:
      Pursue();
      LookAtTarget();
      Running(true);
      break;
    case AIStates::Attack:
      Attacking(true);
      break;
  }
}

AIStates AIController::DecideState() {
  const engine::Transform* player = target.get();
  // Without a player the NPC patrols, and distanceOfPlayer keeps its last value.
  if (!player) return currentAiState = AIStates::Patrol;
  const float d = engine::math::Distance(transform().position(), player->position());
  distanceOfPlayer = d;
  // Both limits belong to the nearer state: with the defaults 5 and 1, 6 metres patrols, exactly 5
  // pursues and exactly 1 attacks.
  if (d > radiusForPlayerDetection) currentAiState = AIStates::Patrol;
  else if (d > arriveDistance) currentAiState = AIStates::Pursue;
  else currentAiState = AIStates::Attack;
  return currentAiState;
}

bool AIController::Arrived() const {
  const engine::NavMeshAgent* agent = navMeshAgent.get();
  // No agent counts as not arrived, which keeps Patrol from choosing a point it could not walk to.
  return agent && steering::Remaining(*agent) <= arriveDistance;
}

void AIController::Patrol() {
  if (waypoints.empty() || !Arrived()) return;
  const float now = engine::Time::time();
  // The value -1 means the pause has not begun, so the first frame after arrival stamps it and
  // later frames measure from it. Arriving at 10.0 with a pause of 2 seconds, the NPC moves on in
  // the first frame at or after 12.0.
  if (waypointReachedTime == -1.0f) waypointReachedTime = now;
  if (now < waypointReachedTime + waypointPauseDuration) return;
  const auto count = static_cast<std::int32_t>(waypoints.size());
  if (randomPatrol) {
    if (count == 1) {
      waypointIndex = 0;
    } else {
      // Draws again until the index differs from the current one. This needs at least two points;
      // with a single point the loop could not end, hence the separate case above.
      std::int32_t next;
      do next = engine::Random::Range(0, count);
      while (next == waypointIndex);
      waypointIndex = next;
    }
  } else {
    waypointIndex = (waypointIndex + 1) % count;
  }
  // A destroyed way-point or an index outside the list gives null, and the NPC's own position then
  // serves as the destination.
  const engine::GameObject* point =
      waypointIndex >= 0 && waypointIndex < count ? waypoints[static_cast<size_t>(waypointIndex)].get() : nullptr;
  const engine::Vector3 destination = point ? point->transform().position() : transform().position();
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) {
    agent->isStopped = false;
    agent->SetDestination(destination);
  }
  // Clears the stamp so that the next arrival starts a pause of its own.
  waypointReachedTime = -1.0f;
}

void AIController::Pursue() {
  if (Arrived()) return;
  engine::NavMeshAgent* agent = navMeshAgent.get();
  const engine::Transform* player = target.get();
  if (!agent || !player) return;
  const float dist = engine::math::Distance(transform().position(), player->position());
  const float speed = engine::math::Magnitude(agent->velocity());
  float prediction = radiusForPlayerDetection;
  // With radius 5 and the player 4 metres away, speed 0.5 is below 4 / 5 and keeps the factor at
  // 5, while speed 2 gives 4 / 2 * 5 = 10. The test also keeps a standing agent's zero speed out
  // of the division.
  if (speed > dist / radiusForPlayerDetection) prediction = dist / speed * radiusForPlayerDetection;
  const engine::Vector3 p = player->position();
  // The difference is the player's movement since the stored position: 0.1 metres with a factor of
  // 10 aims 1 metre ahead.
  const engine::Vector3 predicted = p + prediction * (p - targetPosition);
  // Stored only after the prediction has used the old value; storing it earlier would make the
  // difference zero.
  targetPosition = p;
  agent->isStopped = false;
  agent->SetDestination(predicted);
}

void AIController::LookAtTarget() {
  if (const engine::Transform* player = target.get())
    steering::TurnTowards(transform(), player->position(), rotationSpeed * engine::Time::deltaTime());
}

void AIController::Attack() {
  EventHandler* hub = EventHandler::Instance.get();
  // Hits at zero health or below are ignored, so further clip events do not lower it again.
  if (hub && hub->health() > 0.0f) hub->setHealth(hub->health() - kHitDamage);
}

// The switch sets its own bool last and always to true, whatever it was asked.
void AIController::Walking(bool v) {
  if (walking_ == v) return;
  walking_ = v;
  // Clearing the other two flags is what lets their switches pass their own early return when the
  // state changes back.
  running_ = attack_ = false;
  if (engine::Animator* a = animator.get()) {
    a->SetBool("Run", false);
    a->SetBool("Attack", false);
    a->SetBool("Walk", true);
  }
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->speed = walkSpeed;
}

void AIController::Running(bool v) {
  if (running_ == v) return;
  running_ = v;
  walking_ = attack_ = false;
  if (engine::Animator* a = animator.get()) {
    a->SetBool("Walk", false);
    a->SetBool("Attack", false);
    a->SetBool("Run", true);
  }
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->speed = runSpeed;
}

void AIController::Attacking(bool v) {
  if (attack_ == v) return;
  attack_ = v;
  walking_ = running_ = false;
  if (engine::Animator* a = animator.get()) {
    a->SetBool("Walk", false);
    a->SetBool("Run", false);
    a->SetBool("Attack", true);
  }
  // The agent is held by zero speed, not by isStopped; the next call of Walking or Running that
  // changes the mode gives it speed again.
  if (engine::NavMeshAgent* agent = navMeshAgent.get()) agent->speed = 0.0f;
}

}  // namespace game

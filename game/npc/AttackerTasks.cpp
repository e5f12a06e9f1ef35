/*
 * Registers the named conditions and actions that a behaviour tree runs, each taking its
 * parameters and its object from the task context. Patrol and Chase are classes because they set
 * up the agent in OnStart and are then polled by OnUpdate; the others finish in one call. The
 * small helpers at the top return null or false when something is absent, and each leaf turns that
 * into a failure, a false condition or a skipped step.
 */
#include "game/npc/AttackerTasks.h"

#include "engine/ai/task.h"
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/navigation/navmesh_agent.h"
#include "game/hunting/EventHandler.h"
#include "game/missions/References.h"
#include "game/npc/NPCDestroyController.h"
#include "game/npc/NPCSteering.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

using engine::TaskContext;
using engine::TaskStatus;

engine::Transform* Player() {
  References* refs = References::Instance.get();
  return refs ? refs->GetPlayer() : nullptr;
}

engine::NavMeshAgent* Agent(const TaskContext& c) {
  engine::NavMeshAgent* a = c.gameObject().GetComponent<engine::NavMeshAgent>();
  // A disabled agent is treated like a missing one, so no leaf gives orders to an agent that is
  // switched off.
  return a && a->isActiveAndEnabled() ? a : nullptr;
}

bool Grabbed(const TaskContext& c) {
  const NPCDestroyController* npc = c.gameObject().GetComponent<NPCDestroyController>();
  return npc && npc->isGrabbed;
}

// Walks to a random way-point of `points` (never the last one again) and succeeds on arrival.
class Patrol final : public engine::Task {
 public:
  void OnStart(TaskContext& c) override {
    const engine::ObjectList* points = c.Objects("points");
    engine::NavMeshAgent* agent = Agent(c);
    // Cleared first, so that each early return below makes OnUpdate report Failure.
    going_ = false;
    if (!points || points->empty() || !agent) return;
    const int count = static_cast<int>(points->size());
    int next = count == 1 ? 0 : engine::Random::Range(0, count);
    // A repeated draw moves on to the following index instead of drawing again: with 3 points, a
    // last index of 2 and a draw of 2 give 0.
    if (count > 1 && next == last_) next = (next + 1) % count;
    // Remembered before the null check, so a destroyed point counts as used and the next start
    // tries another one.
    last_ = next;
    const engine::GameObject* point = (*points)[static_cast<size_t>(next)].get();
    if (!point) return;
    agent->speed = c.Number("speed", agent->speed);
    agent->isStopped = false;
    // A refused destination leaves going_ false, and the next update fails instead of waiting for
    // an arrival.
    going_ = agent->SetDestination(point->transform().position());
  }
  TaskStatus OnUpdate(TaskContext& c) override {
    // Looked up again on each update, because the agent may have been disabled since OnStart.
    const engine::NavMeshAgent* agent = Agent(c);
    if (!going_ || !agent) return TaskStatus::Failure;
    return steering::Remaining(*agent) <= c.Number("arrive", 1.0f) ? TaskStatus::Success : TaskStatus::Running;
  }

 private:
  int last_ = -1;
  bool going_ = false;
};

// Runs at the crocodile for as long as the tree keeps it running.
class Chase final : public engine::Task {
 public:
  void OnStart(TaskContext& c) override {
    if (engine::NavMeshAgent* agent = Agent(c)) {
      agent->speed = c.Number("speed", agent->speed);
      // The "Stop" action leaves this flag set, so without clearing it a chase after a stop would
      // stand still.
      agent->isStopped = false;
    }
  }
  TaskStatus OnUpdate(TaskContext& c) override {
    engine::NavMeshAgent* agent = Agent(c);
    const engine::Transform* player = Player();
    if (!agent || !player) return TaskStatus::Failure;
    // Renewed on each update because the player moves. The task has no success of its own: it runs
    // until the tree ends it or the agent or player is gone.
    agent->SetDestination(player->position());
    return TaskStatus::Running;
  }
};

void HitPlayer(float damage) {
  EventHandler* hub = EventHandler::Instance.get();
  // At zero health the whole hit is dropped, including the animation and the colour flash.
  if (!hub || hub->health() <= 0.0f) return;
  References* refs = References::Instance.get();
  // The reactions are optional: a missing animator or controller skips only its own part, and the
  // health is still lowered.
  if (engine::Transform* player = refs ? refs->GetPlayer() : nullptr)
    if (auto* anim = player->GetComponent<engine::Animator>()) anim->SetBool("GetHit", true);
  if (PlayerController* controller = refs ? refs->GetPlayerController() : nullptr) controller->PlayHitColor();
  hub->setHealth(hub->health() - damage);
}

}  // namespace

void RegisterAttackerTasks() {
  using engine::BehaviourTasks;
  BehaviourTasks::RegisterCondition("PlayerWithin", [](TaskContext& c) {
    const engine::Transform* player = Player();
    // A missing player is never within range, and a distance equal to the limit counts as within.
    return player && engine::math::Distance(player->position(), c.gameObject().transform().position()) <=
                         c.Number("distance");
  });
  BehaviourTasks::RegisterCondition("IsGrabbed", [](TaskContext& c) { return Grabbed(c); });
  BehaviourTasks::RegisterCondition("PlayerAlive", [](TaskContext&) {
    const EventHandler* hub = EventHandler::Instance.get();
    // Both the flag and the health must agree, so either one alone is enough to make the player
    // count as dead.
    return hub && hub->isPlayerAllive && hub->health() > 0.0f;
  });
  BehaviourTasks::RegisterAction<Patrol>("Patrol");
  BehaviourTasks::RegisterAction<Chase>("Chase");
  BehaviourTasks::RegisterActionFn("Stop", [](TaskContext& c) {
    if (engine::NavMeshAgent* agent = Agent(c)) agent->isStopped = true;
    // Success is returned even without an agent, so a sequence of leaves is not broken off here.
    return TaskStatus::Success;
  });
  BehaviourTasks::RegisterActionFn("FacePlayer", [](TaskContext& c) {
    // The angle is a limit per call and is not scaled by frame time; the default of 360 leaves
    // room for a full turn at once.
    if (const engine::Transform* player = Player())
      steering::TurnTowards(c.gameObject().transform(), player->position(), c.Number("degrees", 360.0f));
    return TaskStatus::Success;
  });
  BehaviourTasks::RegisterActionFn("SetTrigger", [](TaskContext& c) {
    if (auto* anim = c.gameObject().GetComponent<engine::Animator>()) anim->SetTrigger(c.Text("trigger"));
    return TaskStatus::Success;
  });
  BehaviourTasks::RegisterActionFn("HitPlayer", [](TaskContext& c) {
    HitPlayer(c.Number("damage", 0.1f));
    return TaskStatus::Success;
  });
  BehaviourTasks::RegisterActionFn("SendMessage", [](TaskContext& c) {
    // Reaches handlers that components registered with RegisterMessage, such as "ResetAnmator" in
    // AttackingAi.
    c.gameObject().SendMessage(c.Text("message"));
    return TaskStatus::Success;
  });
}

}  // namespace game

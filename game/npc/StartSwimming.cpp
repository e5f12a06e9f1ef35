/*
 * Takes a swimmer from waiting to swimming to walking, driven by contacts tagged Water and Land.
 * Awake leaves the agent disabled, the first water contact enables it, and the first land contact
 * switches animation and speed to walking. The flags isOnWater and isOnLand keep repeated contacts
 * from drawing a new point again, while OnLand opens the arrival check in LateUpdate.
 */
#include "game/npc/StartSwimming.h"

#include "engine/physics/collision.h"
#include "game/missions/References.h"
#include "game/npc/SwimRoute.h"
#include "game/player/EffectObject.h"

namespace game {

void StartSwimming::Awake() {
  Data = References::Instance.get();
  anim = GetComponent<engine::Animator>();
  agent = GetComponent<engine::NavMeshAgent>();
  effect::Stop(waterEffect);
  swimroute::StartInTheSea(gameObject(), agent.get(), path, wayPoints, lastRandomNumber);
}

void StartSwimming::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject) return;
  engine::Animator* a = anim.get();
  engine::NavMeshAgent* ag = agent.get();
  if (c.gameObject->CompareTag("Water")) {
    if (a) a->SetBool("Swim", true);
    if (ag) {
      ag->speed = kSwimSpeed;
      ag->baseOffset = kSwimOffset;
    }
    if (isOnWater) return;
    swimroute::CarryByAgent(gameObject());
    if (ag) {
      // The agent must be enabled before GenrateRandomPath runs, because Pick sets no destination
      // on a disabled agent.
      ag->setEnabled(true);
      ag->isStopped = false;
    }
    GenrateRandomPath();
    isOnWater = true;
    effect::Play(waterEffect);
  } else if (c.gameObject->CompareTag("Land")) {
    if (!isOnLand) {
      GenrateRandomPath();
      isOnLand = true;
      if (a) {
        a->SetBool("Swim", false);
        a->SetBool("Walk", true);
      }
      if (ag) {
        ag->speed = kWalkSpeed;
        ag->baseOffset = kWalkOffset;
      }
      effect::Stop(waterEffect);
    }
    OnLand = true;
  }
}

void StartSwimming::LateUpdate() {
  if (OnLand && swimroute::Near(wayPoints, RandomNumber, transform().position(), kPointReached)) GenrateRandomPath();
}

void StartSwimming::GenrateRandomPath() { swimroute::Pick(wayPoints, RandomNumber, lastRandomNumber, agent.get()); }
void StartSwimming::AssignLastPath() { swimroute::HeadBack(wayPoints, lastRandomNumber, agent.get()); }

}  // namespace game

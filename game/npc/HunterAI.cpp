/*
 * Contacts with "Water" and "Land" objects drive the hunter through swimming, walking and firing.
 * The first water contact hands its movement to the navigation agent and picks a way-point; the
 * first land contact starts the walk and schedules the switch to firing. From then on AttackPlayer
 * makes LateUpdate turn it towards the crocodile, while events of the fire animation deliver the
 * shots.
 */
#include "game/npc/HunterAI.h"

#include "engine/core/math.h"
#include "engine/physics/collision.h"
#include "game/core/ServiceLink.h"
#include "game/hunting/EventHandler.h"
#include "game/missions/References.h"
#include "game/npc/HunterPlayerDetector.h"
#include "game/npc/NPCDestroyController.h"
#include "game/npc/SwimRoute.h"
#include "game/player/EffectObject.h"

namespace game {

// Landing schedules "SwitchToFiring" by this same string, so both spellings must change together.
HunterAI::HunterAI() {
  RegisterMessage("SwitchToFiring", [this] { SwitchToFiring(); });
  RegisterMessage("FireAnimationEvent", [this] { FireAnimationEvent(); });
}

void HunterAI::Awake() {
  anim = GetComponent<engine::Animator>();
  agent = GetComponent<engine::NavMeshAgent>();
  removal_ = GetComponent<NPCDestroyController>();
  effect::Stop(waterEffect);
  swimroute::StartInTheSea(gameObject(), agent.get(), path, wayPoints, lastRandomNumber);
  // If there is no References object at load, player_ stays null: the hunter then neither turns
  // nor spawns the hit effect, but its shots still cost health.
  if (References* refs = References::Instance.get()) player_ = refs->GetPlayer();
}

void HunterAI::OnCollisionEnter(const engine::Collision& c) {
  if (!c.gameObject) return;
  engine::Animator* a = anim.get();
  engine::NavMeshAgent* ag = agent.get();
  if (c.gameObject->CompareTag("Water")) {
    // Runs on every water contact, ahead of the isOnWater test, so touching water ends firing even
    // after the first entry.
    if (a) a->SetBool(Fire, false);
    AttackPlayer = false;
    if (ag) {
      ag->speed = kSwimSpeed;
      ag->baseOffset = kBaseOffset;
    }
    if (isOnWater) return;
    swimroute::CarryByAgent(gameObject());
    if (a) a->SetBool(Swim, true);
    if (ag) {
      // Must come before the path is picked, since a navigation agent takes a destination only
      // while enabled.
      ag->setEnabled(true);
      ag->isStopped = false;
    }
    GenrateRandomPath();
    isOnWater = true;
    effect::Play(waterEffect);
  } else if (c.gameObject->CompareTag("Land")) {
    // Repeated land contacts must not restart the walk or schedule a second switch to firing.
    if (!isOnLand) {
      if (HunterPlayerDetector* detector = GetComponentInChildren<HunterPlayerDetector>(true))
        detector->gameObject().SetActive(false);
      isOnLand = true;
      if (ag) {
        ag->speed = kLandSpeed;
        ag->baseOffset = kBaseOffset;
      }
      if (a) {
        a->SetBool(Swim, false);
        a->SetBool(Walk, true);
      }
      // At kLandSpeed, 1.5 m/s for 2 s, the hunter gets at most about 3 m inland before it stops.
      Invoke("SwitchToFiring", kWalkSeconds);
      effect::Stop(waterEffect);
    }
    OnLand = true;
  }
}

void HunterAI::SwitchToFiring() {
  if (engine::Animator* a = anim.get()) {
    a->SetBool(Walk, false);
    a->SetBool(Fire, true);
  }
  AttackPlayer = true;
  if (engine::NavMeshAgent* a = agent.get()) a->isStopped = true;
}

void HunterAI::LateUpdate() {
  if (OnLand && swimroute::Near(wayPoints, RandomNumber, transform().position(), kPointReached)) GenrateRandomPath();
  // Grabbed, it lies in the jaws as the grab placed it.
  const NPCDestroyController* removal = removal_.get();
  if (!AttackPlayer || (removal && removal->isGrabbed)) return;
  if (const engine::Transform* player = player_.get()) {
    const engine::Vector3 along = player->position() - transform().position();
    // A near-zero vector has no direction to look along, so the old rotation is kept.
    if (engine::math::SqrMagnitude(along) > engine::math::kEpsilon) transform().setRotation(engine::math::LookRotation(along));
  }
}

void HunterAI::GenrateRandomPath() { swimroute::Pick(wayPoints, RandomNumber, lastRandomNumber, agent.get()); }
void HunterAI::AssignLastPath() { swimroute::HeadBack(wayPoints, lastRandomNumber, agent.get()); }

void HunterAI::FireAnimationEvent() {
  if (SoundEventSink* sound = SoundManagerLink::Get()) sound->playHumanSound(kShotgunSound);
  if (const engine::Transform* muzzle = shootTransform.get())
    if (MuzzleFlash) engine::Instantiate(MuzzleFlash, muzzle->position(), engine::math::kIdentity);
  if (const engine::Transform* ejector = shellTransform.get())
    if (shell) engine::Instantiate(shell, ejector->position(), engine::math::kIdentity);
  // No aim or distance test is made: each animation event costs health, wherever the crocodile is.
  if (EventHandler* hub = EventHandler::Instance.get()) hub->DecreasePlayerHealthBar();
  if (const engine::Transform* player = player_.get())
    if (EffectOnPlayer) engine::Instantiate(EffectOnPlayer, player->position(), engine::math::kIdentity);
}

}  // namespace game

#include "game/npc/NPCDisableEnableInSpecificRange.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/npc/AnimalBehaviour.h"
#include "game/npc/HumanBehaviour.h"
#include "game/npc/NPCDestroyController.h"

// The swimmers, jet skis and front triggers come with the water traffic; until they exist an
// NPC simply has none of them.
#if __has_include("game/npc/StartSwimming.h")
#include "game/npc/StartSwimming.h"
#define CROC_HAS_START_SWIMMING 1
#endif
#if __has_include("game/npc/Jet_Ski_Move.h")
#include "game/npc/Jet_Ski_Move.h"
#define CROC_HAS_JET_SKI 1
#endif
#if __has_include("game/npc/HumanBehaviourChangePathFrontColliderTrigger.h")
#include "game/npc/HumanBehaviourChangePathFrontColliderTrigger.h"
#define CROC_HAS_HUMAN_FRONT 1
#endif
#if __has_include("game/npc/AnimalBehaviourFrontCollider.h")
#include "game/npc/AnimalBehaviourFrontCollider.h"
#define CROC_HAS_ANIMAL_FRONT 1
#endif
#if __has_include("game/npc/SwimChangePathTriggerCollider.h")
#include "game/npc/SwimChangePathTriggerCollider.h"
#define CROC_HAS_SWIM_FRONT 1
#endif

namespace game {
namespace {

template <class T>
bool SetEnabled(engine::GameObject& go, bool on) {
  T* c = go.GetComponent<T>();
  if (c) c->setEnabled(on);
  return c != nullptr;
}

// Front triggers sit on child trigger volumes in front of the NPC.
template <class T>
bool SetChildEnabled(engine::GameObject& go, bool on) {
  T* c = go.GetComponentInChildren<T>(true);
  if (c) c->setEnabled(on);
  return c != nullptr;
}

// The brain: the first of the human, swimmer and animal behaviours the NPC has.
void SwitchBrain(engine::GameObject& npc, bool on) {
  if (SetEnabled<HumanBehaviour>(npc, on)) return;
#ifdef CROC_HAS_START_SWIMMING
  if (SetEnabled<StartSwimming>(npc, on)) return;
#endif
  SetEnabled<AnimalBehaviour>(npc, on);
}

void SwitchJetSki(engine::GameObject& npc, bool on) {
#ifdef CROC_HAS_JET_SKI
  SetEnabled<Jet_Ski_Move>(npc, on);
#endif
}

// The front trigger: the first of the human, animal and swimmer ones the NPC has.
void SwitchFrontTrigger(engine::GameObject& npc, bool on) {
#ifdef CROC_HAS_HUMAN_FRONT
  if (SetChildEnabled<HumanBehaviourChangePathFrontColliderTrigger>(npc, on)) return;
#endif
#ifdef CROC_HAS_ANIMAL_FRONT
  if (SetChildEnabled<AnimalBehaviourFrontCollider>(npc, on)) return;
#endif
#ifdef CROC_HAS_SWIM_FRONT
  SetChildEnabled<SwimChangePathTriggerCollider>(npc, on);
#endif
  (void)npc;
  (void)on;
}

}  // namespace

bool NPCDisableEnableInSpecificRange::IsNPCBody(const engine::Collider& c) {
  if (c.isTrigger()) return false;
  const engine::GameObject& go = c.gameObject();
  bool npc = go.GetComponent<NPCDestroyController>() || go.GetComponent<HumanBehaviour>() ||
             go.GetComponent<AnimalBehaviour>();
#ifdef CROC_HAS_START_SWIMMING
  npc = npc || go.GetComponent<StartSwimming>();
#endif
#ifdef CROC_HAS_JET_SKI
  npc = npc || go.GetComponent<Jet_Ski_Move>();
#endif
  return npc;
}

void NPCDisableEnableInSpecificRange::Wake(engine::GameObject& npc, const engine::Collider& by) {
  // An NPC with a legacy animation component would have it switched off here; our NPCs all
  // animate through their animator.
  SetEnabled<NPCDestroyController>(npc, true);
  if (auto* body = npc.GetComponent<engine::Rigidbody>()) {
    body->setIsKinematic(false);
    // While kinematic the body was carried by its agent; it must not fly off with that motion.
    body->setVelocity(engine::Vector3(0.0f));
    body->setAngularVelocity(engine::Vector3(0.0f));
    engine::Log::Info("JetSki=" + by.gameObject().name());
  }
  SetEnabled<engine::Animator>(npc, true);
  SwitchBrain(npc, true);
  SwitchJetSki(npc, true);
  SwitchFrontTrigger(npc, true);
}

void NPCDisableEnableInSpecificRange::Sleep(engine::GameObject& npc) {
  SetEnabled<NPCDestroyController>(npc, false);
  if (auto* body = npc.GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
  SetEnabled<engine::Animator>(npc, false);
  SwitchBrain(npc, false);
  SwitchJetSki(npc, false);
  SwitchFrontTrigger(npc, false);
}

void NPCDisableEnableInSpecificRange::OnTriggerEnter(engine::Collider& other) {
  if (IsNPCBody(other)) Wake(other.gameObject(), other);
}

void NPCDisableEnableInSpecificRange::OnTriggerExit(engine::Collider& other) {
  if (IsNPCBody(other)) Sleep(other.gameObject());
}

}  // namespace game

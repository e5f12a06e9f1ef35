#include "game/npc/NPCDisableEnableInSpecificRange.h"

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/npc/AnimalBehaviour.h"
#include "game/npc/AnimalBehaviourFrontCollider.h"
#include "game/npc/HumanBehaviour.h"
#include "game/npc/HumanBehaviourChangePathFrontColliderTrigger.h"
#include "game/npc/Jet_Ski_Move.h"
#include "game/npc/NPCDestroyController.h"
#include "game/npc/StartSwimming.h"
#include "game/npc/SwimChangePathTriggerCollider.h"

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
  if (SetEnabled<StartSwimming>(npc, on)) return;
  SetEnabled<AnimalBehaviour>(npc, on);
}

void SwitchJetSki(engine::GameObject& npc, bool on) {
  SetEnabled<Jet_Ski_Move>(npc, on);
}

// The front trigger: the first of the human, animal and swimmer ones the NPC has.
void SwitchFrontTrigger(engine::GameObject& npc, bool on) {
  if (SetChildEnabled<HumanBehaviourChangePathFrontColliderTrigger>(npc, on)) return;
  if (SetChildEnabled<AnimalBehaviourFrontCollider>(npc, on)) return;
  SetChildEnabled<SwimChangePathTriggerCollider>(npc, on);
}

}  // namespace

bool NPCDisableEnableInSpecificRange::IsNPCBody(const engine::Collider& c) {
  if (c.isTrigger()) return false;
  const engine::GameObject& go = c.gameObject();
  return go.GetComponent<NPCDestroyController>() || go.GetComponent<HumanBehaviour>() ||
         go.GetComponent<AnimalBehaviour>() || go.GetComponent<StartSwimming>() || go.GetComponent<Jet_Ski_Move>();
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

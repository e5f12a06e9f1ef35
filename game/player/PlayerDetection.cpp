/*
 * Switches an NPC between walking and running as colliders tagged "Player" enter and leave its
 * trigger. Awake collects the components that Pace later drives, and both trigger callbacks end in
 * Pace, so animation flags and agent speed change together. Entering also starts beach-ball NPCs
 * moving and makes humans scream.
 */
#include "game/player/PlayerDetection.h"

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "game/core/ServiceLink.h"
#include "game/npc/BeachBallGameHandler.h"
#include "game/npc/WanderingAI.h"


namespace game {

void PlayerDetection::Awake() {
  if (auto* a = GetComponentInParent<engine::Animator>()) anim = a;
  if (auto* a = GetComponentInParent<engine::NavMeshAgent>()) agent = a;
  if (auto* w = GetComponentInParent<WanderingAI>()) wanderingAI = w;
  if (wanderingAI && wanderingAI->isMove) {
    if (engine::NavMeshAgent* a = agent.get()) a->speed = WalkSpeed;
    if (engine::Animator* a = anim.get()) a->SetBool("Walk", true);
  }
  // A trigger needs a rigid body on one side to report contacts; kinematic keeps physics from
  // moving this one.
  if (!GetComponent<engine::Rigidbody>()) gameObject().AddComponent<engine::Rigidbody>()->setIsKinematic(true);
}

void PlayerDetection::Start() {
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
    _playerCharacterController = player->GetComponent<engine::CharacterController>();
}

void PlayerDetection::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  StartBeachBallPlayerWandering();
  if (IsHuman())
    if (SoundEventSink* sound = SoundManagerLink::Get()) sound->playHumanSound(kMaleScream);
  const engine::CharacterController* mover = _playerCharacterController.get();
  engine::Log::Info("Collider with not return " + (mover ? mover->name() : std::string()));
  Pace(true, RunSpeed);
}

void PlayerDetection::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Player")) Pace(false, WalkSpeed);
}

// Checks the direct parent alone, unlike the parent searches in Awake, so the trigger must sit
// immediately under the tagged object.
bool PlayerDetection::IsHuman() const {
  const engine::Transform* parent = transform().parent();
  return parent && parent->gameObject().CompareTag("Enemy");
}

void PlayerDetection::Pace(bool running, float speed) {
  if (engine::Animator* a = anim.get()) {
    // Both flags are written on each change, so "Run" and "Walk" are not left set together.
    a->SetBool(running ? "Run" : "Walk", true);
    a->SetBool(running ? "Walk" : "Run", false);
  }
  if (engine::NavMeshAgent* a = agent.get()) a->speed = speed;
}

// Under a BeachBallGameHandler the wandering brain is switched on here; other NPCs keep their own
// isMove.
void PlayerDetection::StartBeachBallPlayerWandering() {
  if (GetComponentInParent<BeachBallGameHandler>() && wanderingAI) wanderingAI->isMove = true;
}

}  // namespace game

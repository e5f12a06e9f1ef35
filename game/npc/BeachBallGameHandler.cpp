/*
 * Swaps a flying ball and a ball in the hand, so that one is shown while the other is hidden. A
 * trigger contact starts the catch, and the messages registered here drive the throw and the later
 * return of the tag. The ball's tag is the shared state: a handler accepts the ball only while it
 * carries kBallTag.
 */
#include "game/npc/BeachBallGameHandler.h"

#include "engine/physics/collider.h"
#include "game/npc/BeachBall.h"

namespace game {

BeachBallGameHandler::BeachBallGameHandler() {
  RegisterMessage("EnableBeachBallInHand", [this] { EnableBeachBallInHand(); });
  RegisterMessage("DisableBeachBallInHand", [this] { DisableBeachBallInHand(); });
  RegisterMessage("AssignTag", [this] { AssignTag(); });
}

void BeachBallGameHandler::Awake() {
  if (!anim) anim = GetComponent<engine::Animator>();
  if (engine::Animator* a = anim.get()) a->SetBool("BeachGame", true);  // its idle leads into the beach game's states
}

void BeachBallGameHandler::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(kBallTag) && &other.gameObject() == BeachBallToPlayWith.get()) EnableBeachBallInHand();
}

void BeachBallGameHandler::EnableBeachBallInHand() {
  engine::GameObject* ball = BeachBallToPlayWith.get();
  if (!ball) return;
  // Taken off at once, so that no handler can catch the ball again before AssignTag restores the
  // tag.
  ball->setTag("Untagged");
  if (engine::GameObject* held = BeachBallInHand.get()) held->SetActive(true);
  if (auto* flight = ball->GetComponent<BeachBall>()) flight->movement = false;
  ball->SetActive(false);
  if (engine::Animator* a = anim.get()) a->SetBool("CatchThrow", true);
}

void BeachBallGameHandler::DisableBeachBallInHand() {
  engine::GameObject* ball = BeachBallToPlayWith.get();
  engine::GameObject* held = BeachBallInHand.get();
  if (!ball) return;
  if (held) {
    held->SetActive(false);
    // Placed at the hand before it is shown, so the flight starts there and not where the ball was
    // caught.
    ball->transform().setPosition(held->transform().position());
  }
  ball->SetActive(true);
  if (auto* flight = ball->GetComponent<BeachBall>()) {
    flight->movement = true;
    // Switches the ball to its other point; without this it would keep flying to the one where it
    // was caught.
    flight->AssignPoint();
  }
  Invoke("AssignTag", kRetagDelay);
}

void BeachBallGameHandler::AssignTag() {
  if (engine::GameObject* ball = BeachBallToPlayWith.get()) ball->setTag(kBallTag);
}

}  // namespace game

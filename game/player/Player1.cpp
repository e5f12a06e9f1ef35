/*
 * Turns joystick input into movement: each frame reads the stick, handles tutorial hints and rest,
 * then moves and turns the animal unless an attack or a meal holds it. The walk, run and swim
 * calls come from outside the frame step and share three exclusive flags with it, so each gait
 * starts its animation and sound once.
 */
#include "game/player/Player1.h"

#include "engine/core/time.h"
#include "engine/ui/joystick.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHubLink.h"
#include "game/player/PreyDetector.h"

namespace game {

void Player1::Awake() { FindReferences(); }

void Player1::FindReferences() {
  controller = GetComponent<engine::CharacterController>();
  playerObject = &gameObject();
  playerTransform = &transform();
  playerRigidbody = GetComponent<engine::Rigidbody>();
  playerAnimation = PlayerAnimation(GetComponentInChildren<engine::Animator>(true));
  control = GetComponent<PlayerController>();
  if (!control) control = engine::GameObject::FindObjectOfType<PlayerController>();
  // The component is kept twice: the Ref tells whether it is still alive, and the raw pointer
  // gives typed access without another cast.
  for (engine::Component* c : gameObject().GetComponentsInChildren<engine::Component>(true)) {
    if (auto* d = dynamic_cast<PreyDetector*>(c)) {
      Dectect = c;
      detector_ = d;
      break;
    }
  }
}

void Player1::Update() {
  PlayerHub* hub = PlayerHubLink::Get();
  ReadStick();
  TutorialHooks(hub);
  // A follow walk with the stick left alone runs on: coming to rest here only for the walk to
  // set off again this same frame restarted the run sound from its start every frame.
  if (y == 0.0f && !FollowWalkDrives()) ComeToRest(hub);

  const float dt = engine::Time::deltaTime();
  moveDirection = transform().TransformDirection(engine::Vector3(0.0f, 0.0f, y)) * MoveSpeed();
  // The vector is rebuilt every frame, so the downward speed does not build up: at a 0.02 second
  // step it is 200 * 0.02 = 4 metres/second, a drop of 0.08 metres.
  moveDirection.y -= Gravity * dt;
  // Returning here skips the turn and the downward pull as well as the forward move.
  if (MovementHeld()) return;

  if (controller) controller->Move(moveDirection * dt);
  transform().Rotate(engine::Vector3(0.0f, x * turnSpeed * dt, 0.0f));
}

void Player1::ReadStick() {
  engine::Joystick* stick = nullptr;
  if (PlayerHub* hub = PlayerHubLink::Get()) {
    stick = hub->joystick();
  } else {
    // No hub yet: the HUD's own joystick widget, found once and kept while it lives.
    if (!sceneJoystick_) sceneJoystick_ = engine::Joystick::Main();
    stick = sceneJoystick_.get();
  }
  x = stick ? stick->Horizontal() : 0.0f;
  y = stick ? stick->Vertical() : 0.0f;
}

// DontRun makes this a one-time step. On level 1 it is set only once the first tutorial is
// showing, so earlier stick input does not use it up.
void Player1::TutorialHooks(PlayerHub* hub) {
  if (DontRun || (x == 0.0f && y == 0.0f)) return;
  if (UserPrefs::currentLevel == 0) {
    if (hub) hub->CloseTutorialBg();
    DontRun = true;
  } else if (UserPrefs::currentLevel == 1 && hub && hub->isFirstTutorialActive()) {
    hub->CloseTutorialBg();
    hub->ShowHandForOtherTutorial();
    DontRun = true;
  }
}

void Player1::ComeToRest(PlayerHub* hub) {
  if (hub && hub->IsBoost()) {
    hub->IsBoost(false);
    hub->IsRun(false);
  }
  if (playerRigidbody) playerRigidbody->setConstraints(engine::RigidbodyConstraints::FreezeAll);
  // Clearing the flags lets the next gait call start its animation and sound again.
  SetLocomotion(false, false, false);
  playerAnimation.IdleAnimation();
  if (SoundEventSink* s = SoundManagerLink::Get()) s->stopRunSound();
}

float Player1::MoveSpeed() const {
  PlayerHub* hub = PlayerHubLink::Get();
  if (hub && hub->IsRun() && !hub->IsBoost())
    return transform().localScale().x > kGrownScale ? kGrownRunSpeed : kRunSpeed;
  return kWalkSpeed;
}

// Dectect is tested first because the raw pointer is valid only while that component lives.
bool Player1::PreyBeingEaten() const { return Dectect && detector_->IsEatingPrey(); }

bool Player1::MovementHeld() const { return (control && control->isAttack) || PreyBeingEaten(); }

void Player1::SetLocomotion(bool walking, bool running, bool swimming) {
  isWalking = walking;
  isRunning = running;
  isSwimming = swimming;
}

void Player1::WalkActive() {
  // Repeated calls stop here while the gait is on, so the sound is not restarted. A stick pushed
  // only sideways gives y = 0 and starts no gait.
  if (y == 0.0f || isWalking) return;
  playerAnimation.WalkAnimation();
  SetLocomotion(true, false, false);
  if (SoundEventSink* s = SoundManagerLink::Get()) s->playRunSound();
}

void Player1::RunActive() {
  if (y == 0.0f || isRunning) return;
  playerAnimation.RunAnimation();
  SetLocomotion(false, true, false);
  if (SoundEventSink* s = SoundManagerLink::Get()) s->playRunSound();
}

void Player1::SwimActive() {
  if (y == 0.0f || isSwimming) return;
  playerAnimation.SwimAnimation();
  // Setting one flag clears the other two, so a later walk or run call passes its own check.
  SetLocomotion(false, false, true);
  if (SoundEventSink* s = SoundManagerLink::Get()) s->playSwimSound();
}

}  // namespace game

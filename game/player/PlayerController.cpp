/*
 * Adds a timed bite, a follow walk and small effect and animation-event handlers to Player1's
 * locomotion. The base update runs first, then the follow step, which moves the transform
 * directly. FollowWalkDrives and FollowTarget apply the same flag, target and distance tests, so
 * they agree on when the follow walk is in charge. The bite is guarded by isAttack, which a
 * coroutine releases.
 */
#include "game/player/PlayerController.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/fx/AnimateMaterial.h"
#include "game/player/EffectObject.h"

namespace game {

void PlayerController::Awake() {
  gameObject().setName("Player");
  FindReferences();
  // Messages are matched by these strings, so renaming a method must not change them.
  RegisterMessage("JawPositionAnimationEvent", [this] { JawPositionAnimationEvent(); });
  RegisterMessage("playAttackSound", [this] { playAttackSound(); });
  RegisterMessage("TurnOnGravity", [this] { TurnOnGravity(); });
}

void PlayerController::Start() {
  x = 0.0f;
  y = 0.0f;
  isAttack = false;
}

void PlayerController::Update() {
  // The base goes first so that the follow step starts from the position it left and its y and run
  // animation are written last.
  Player1::Update();
  if (isFollowTarget) FollowTarget();
}

bool PlayerController::FollowWalkDrives() const {
  const engine::Transform* target = targetToFollow.get();
  return isFollowTarget && target &&
         engine::math::Distance(transform().position(), target->position()) > kFollowStopDistance;
}

void PlayerController::FollowTarget() {
  engine::Transform* target = targetToFollow.get();
  if (!target) return;
  engine::Transform& self = transform();
  const engine::Vector3 from = self.position(), to = target->position();
  // The distance includes height. Exactly 3 m counts as arrived, as it does in FollowWalkDrives.
  if (engine::math::Distance(from, to) <= kFollowStopDistance) return;

  const float dt = engine::Time::deltaTime();
  // At dt 0.05 the step is at most 0.4 m. It runs in all three axes, so the animal's height moves
  // toward the target's too.
  self.setPosition(engine::math::MoveTowards(from, to, kFollowSpeed * dt));
  // Turn on the spot only: the animal stays level whatever the target's height.
  engine::Vector3 flat(to.x - from.x, 0.0f, to.z - from.z);
  // A target straight above or below leaves no horizontal direction to face, so the heading is
  // kept.
  if (engine::math::SqrMagnitude(flat) > engine::math::kEpsilon) {
    engine::Quaternion facing = engine::math::LookRotation(flat);
    // The rate is in radians and the turn in degrees: at dt 0.05, 0.4 radians becomes about 23
    // degrees.
    self.setRotation(
        engine::math::RotateTowards(self.rotation(), facing, kFollowTurnRate * dt * engine::math::kRad2Deg));
  }
  // Stands in for a stick pushed fully forward; PlayerCollisionController reads this y to keep the
  // wake playing and to let the animal sink.
  y = 1.0f;
  RunActive();
}

void PlayerController::run() { playerAnimation.RunAnimation(); }
void PlayerController::walk() { playerAnimation.WalkAnimation(); }
void PlayerController::swim() { playerAnimation.SwimAnimation(); }

void PlayerController::MeleeAttack() {
  // Bites asked for during the 0.32-second lock are dropped, not queued.
  if (isAttack) return;
  isAttack = true;
  Attack();
  StartCoroutine(ReleaseAttack());
}

engine::Coroutine PlayerController::ReleaseAttack() {
  co_await engine::WaitForSeconds(kBiteLockSeconds);
  isAttack = false;
}

void PlayerController::Attack() {
  if (!playerAnimation.GetBool(PlayerAnimation::kBiteLow)) playerAnimation.BiteLowAnimation();
}

void PlayerController::PlayHitColor() {
  if (AnimateMaterial* m = playerMaterial.get()) m->ShowHitFX(AnimateMaterial::kHitRed);
  effect::Restart(hitEffect);
}

void PlayerController::PlayHealingEffect() { effect::Restart(healingEffect); }

void PlayerController::JawPositionAnimationEvent() {
  engine::Log::Info("JawPositionAnimationEvent : ");
  engine::Transform* child = jaw ? jaw->transform().GetChild(0) : nullptr;
  if (!child) {
    engine::Log::Info("JawPositionAnimationEvent : return");
    return;
  }
  engine::Log::Info("JawPositionAnimationEvent : Child :  " + child->gameObject().name());
  // The lift is added to the child's current position, so two events with nothing moving it in
  // between raise it 0.4 m.
  child->setPosition(child->position() + transform().up() * kJawLift);
}

void PlayerController::playAttackSound() {
  if (GameManager* gm = GameManager::Existing()) gm->SetSoundState(SoundState::PLAYERATTACKSOUND);
}

void PlayerController::TurnOnGravity() {
  if (playerRigidbody) playerRigidbody->setUseGravity(true);
}

}  // namespace game

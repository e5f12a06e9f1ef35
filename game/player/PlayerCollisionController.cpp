/*
 * Sorts what the mover bumps into by tag and turns it into a walking or swimming state with a
 * matching capsule centre. The contact handlers set flags, animations, effects and sound, while
 * Update reads those flags each frame and eases the centre; the one-time snap on land is the
 * exception. OnWater also silences the footprints, and GoDown covers the spell between leaving the
 * shore edge and touching water.
 */
#include "game/player/PlayerCollisionController.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/collision.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/player/EffectObject.h"
#include "game/player/Player1.h"
#include "game/player/PlayerGroundSeaController.h"

namespace game {

void PlayerCollisionController::Awake() {
  RegisterMessage("FootPrintsFront", [this] { FootPrintsFront(); });
  RegisterMessage("FootPrintsRear", [this] { FootPrintsRear(); });
}

void PlayerCollisionController::Start() {
  PlayerObj = GetComponent<Player1>();
  PlayerController = GetComponent<engine::CharacterController>();
  BeachObject = engine::GameObject::FindObjectOfType<PlayerGroundSeaController>();
  if (engine::GameObject* fountain = engine::GameObject::Find("Water Fountain Mod")) {
    watereffect = fountain;
    fountain->SetActive(false);
  }
  if (engine::GameObject* edge = engine::GameObject::FindWithTag("Water1"))
    Water1 = edge->GetComponent<engine::Collider>();
}

// Both ranges include their ends: levels 5 and 21 snap, 6 and 20 do not.
bool PlayerCollisionController::SnapsCapsuleOnFirstLand(int level) {
  return (level >= 0 && level <= 5) || (level >= 21 && level <= 23);
}

// With no player this reads as a centred stick, so neither the sink nor the wake starts.
float PlayerCollisionController::StickY() const { return PlayerObj ? PlayerObj->y : 0.0f; }

void PlayerCollisionController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
  GameManager* gm = GameManager::Existing();
  if (!gm || !gm->isGameplay || !hit.gameObject) return;
  if (hit.gameObject->CompareTag("Land"))
    LandContact();
  else if (hit.gameObject->CompareTag("Water"))
    WaterContact();
  else if (hit.gameObject->CompareTag("Water1"))
    WaterEdgeContact();
}

void PlayerCollisionController::LandContact() {
  // This jumps to the land centre instead of easing. WaterContact sets the same flag, so touching
  // water first cancels the snap.
  if (!OneTimeOnly && SnapsCapsuleOnFirstLand(UserPrefs::currentLevel)) {
    OneTimeOnly = true;
    SetCenter(LandValueForCharacterController);
  }
  OnWater = false;
  if (PlayerObj) {
    if (isRun)
      PlayerObj->RunActive();
    else
      PlayerObj->WalkActive();
  }
  if (effect::IsPlaying(watereffect)) effect::Stop(watereffect);
  if (effect::IsPlaying(WaterSplashForIdle)) effect::Stop(WaterSplashForIdle);
}

void PlayerCollisionController::WaterContact() {
  OneTimeOnly = true;
  OnWater = true;
  GoDown = false;
  if (PlayerObj) PlayerObj->SwimActive();
  if (BeachObject) {
    // Each water contact clears the probe's land flag and puts its countdown back to 3 seconds,
    // above its default of 1.
    BeachObject->TriggeredLand = false;
    BeachObject->timer = 3.0f;
  }
  if (StickY() != 0.0f) {
    if (!effect::IsPlaying(watereffect)) effect::Play(watereffect);
  } else if (effect::IsPlaying(watereffect)) {
    // Asked for only while the wake still plays; the wake is stopped right after, so this marks
    // the change from moving to still.
    if (PlayerObj) PlayerObj->playerAnimation.SwimIdleAnimation();
    effect::Stop(watereffect);
  }
  if (!effect::IsPlaying(WaterSplashForIdle)) effect::Play(WaterSplashForIdle);
}

void PlayerCollisionController::WaterEdgeContact() {
  // The mover can report the same edge repeatedly. GoDown lets the first report through and blocks
  // the rest until WaterContact or Update clears it.
  if (GoDown) return;
  GoDown = true;
  if (Water1) Water1->setEnabled(false);
  if (SoundEventSink* s = SoundManagerLink::Get()) s->playSwimSound();
}

void PlayerCollisionController::Update() {
  const float dt = engine::Time::deltaTime();
  if (GoDown && StickY() > 0.2f && !boatHit) BlendCenter(WaterValueForCharacterController, dt);
  // An enabled shore edge ends the sink, and clearing GoDown lets WaterEdgeContact act again.
  if (Water1 && Water1->enabled() && !boatHit) {
    GoDown = false;
    BlendCenter(LandValueForCharacterController, dt);
  }
  if (OnWater) {
    if (boatHit) {
      SetCenter(kBoatHitCenter);
      return;
    }
    BlendCenter(WaterValueForCharacterController, dt);
  }
  // Off the water the pin holds too. The blends above are skipped while boatHit is set, so nothing
  // pulls against it.
  if (boatHit) SetCenter(kBoatHitCenter);
}

void PlayerCollisionController::BlendCenter(const engine::Vector3& target, float dt) {
  if (!PlayerController) return;
  engine::Vector3 c = PlayerController->center();
  // At dt 0.05 the factor is 0.2, so a y of 1.0 heading for 1.5 becomes 1.1. The cap makes frames
  // of 0.25 seconds or longer land on the target instead of overshooting.
  SetCenter(c + (target - c) * std::min(1.0f, kBlendRate * dt));
}

void PlayerCollisionController::SetCenter(const engine::Vector3& c) {
  if (PlayerController) PlayerController->setCenter(c);
}

void PlayerCollisionController::FootPrintsFront() { PlayFootprints(frontLeft, frontRight); }
void PlayerCollisionController::FootPrintsRear() { PlayFootprints(rearLeft, rearRight); }

void PlayerCollisionController::PlayFootprints(const engine::Ref<engine::GameObject>& a,
                                               const engine::Ref<engine::GameObject>& b) {
  if (OnWater) return;
  // The prints lie flat, turned to the animal's heading.
  const engine::Quaternion heading = engine::math::Euler(0.0f, transform().eulerAngles().y, 0.0f);
  for (const auto* e : {&a, &b}) {
    if (!*e) continue;
    (*e)->transform().setRotation(heading);
    // A shown emitter starts a new print and keeps the earlier ones: a trail, not one print.
    auto* prints = (*e)->activeSelf() ? (*e)->GetComponent<engine::ParticleSystem>() : nullptr;
    // A hidden emitter, or a shown one without a particle system, goes through Restart instead.
    if (prints)
      prints->Play();
    else
      effect::Restart(*e);
  }
}

}  // namespace game

/*
 * Turns a touch by the tagged collector into one saved attack charge. OnTriggerEnter filters by
 * tag and hands over to Collect, which picks the counter, flash colour and tutorial step from the
 * attack type, then saves the profile and tells the hub.
 */
#include "game/hunting/powerCollections.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/core/Saturating.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/fx/AnimateMaterial.h"
#include "game/hunting/EventHandler.h"
#include "game/player/PlayerController.h"

namespace game {
namespace {

void Flash(engine::GameObject& collector, const engine::Color& c) {
  // Prefers the material the player controller refers to; without one it searches the collector's
  // children, and with neither there is no flash.
  AnimateMaterial* flasher = nullptr;
  if (auto* player = collector.GetComponent<PlayerController>()) flasher = player->playerMaterial.get();
  if (!flasher) flasher = collector.GetComponentInChildren<AnimateMaterial>(true);
  if (flasher) flasher->ShowHitFX(c);
}

// During the tutorial the drop pointer moves to the button of the attack just picked up.
void PointAtTutorialButton(int level, int count, int num, int step) {
  // Level and mission count must both match: the projectile pickup moves the pointer only on level
  // 1 with a count of 1, the fireball one only on level 2 with a count of 2.
  if (UserPrefs::isTutorialFinished || UserPrefs::currentLevel != level || Variables::currentMissionCount != count)
    return;
  if (EventHandler* hub = EventHandler::Instance.get()) hub->PlaceDropPointer(num, step);
}

}  // namespace

void powerCollections::Start() {
  if (!UserPrefs::isTutorialFinished && arrowObj) arrowObj->SetActive(true);
}

void powerCollections::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(_tagToCompare)) Collect(other.gameObject());
}

void powerCollections::Collect(engine::GameObject& collector) {
  switch (_attackType) {
    case AttackType::projectileAttack:
      PointAtTutorialButton(1, 1, 1, 1);
      Flash(collector, AnimateMaterial::kProjectileBlue);
      UserPrefs::projectileAttack = SaturatingAdd(UserPrefs::projectileAttack, 1);
      break;
    case AttackType::fireballAttack:
      PointAtTutorialButton(2, 2, 2, 0);
      Flash(collector, AnimateMaterial::kFireballYellow);
      UserPrefs::fireballAttack = SaturatingAdd(UserPrefs::fireballAttack, 1);
      break;
    case AttackType::selectAttack:
      engine::Log::Info("No attack type selected in inspector");
      break;
  }
  // Comes after the switch so that the saved profile includes the new charge.
  UserPrefs::Save();
  if (EventHandler* hub = EventHandler::Instance.get()) hub->DisplayAttackNotification(_attackType);
  if (map) engine::Destroy(map);
  gameObject().SetActive(false);
}

}  // namespace game

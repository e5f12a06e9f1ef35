// The hub's special attacks: choosing the target from the player's in-range list, the fire and
// projectile attacks, the kill they resolve and how it counts, and the attack buttons' counters.
#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/fx/ParticleEffect.h"
#include "game/hunting/EventHandler.h"
#include "game/hunting/PreyGrabLinks.h"
#include "game/hunting/TargetProjectile.h"
#include "game/missions/References.h"
#include "game/missions/TutorialTrigger.h"
#include "game/npc/NPCDestroyController.h"
#include "game/player/PlayerController.h"
#include "game/ui/NotifyButton.h"

namespace game {
namespace {

constexpr const char* kNoEnemy = "No Enemy in Range";

void RaiseSound(SoundState s) {
  if (GameManager* gm = GameManager::Existing()) gm->SetSoundState(s);
}

// A short-lived effect: removed once its particle effect has played.
void PlayOnce(const engine::Prefab& effect, const engine::Vector3& at, const engine::Quaternion& rotation) {
  if (!effect) return;
  engine::GameObject* go = engine::Instantiate(effect, at, rotation);
  engine::Destroy(go, ParticleEffect::DurationOf(*go));
}

}  // namespace

bool EventHandler::GetEnemy() {
  TutorialTrigger* range = _playerController ? _playerController->playerTrigger.get() : nullptr;
  if (!range) return false;
  auto& list = range->enemysInRange;
  // Besides destroyed entries, prey already in a crocodile's jaws is passed over: killing it
  // again would count the one kill twice.
  auto gone = [](const engine::Ref<engine::Transform>& e) {
    const auto* npc = e ? e->GetComponent<NPCDestroyController>() : nullptr;
    return !e || (npc && npc->isGrabbed);
  };
  while (!list.empty() && gone(list.front())) list.erase(list.begin());
  if (list.empty()) return false;
  engine::Transform* prey = list.front().get();
  ragObj = prey;
  target = prey;
  if (prey->CompareTag("Animal"))
    enemyTag = "ANIMAL_KILLING";
  else if (prey->CompareTag("Enemy"))
    enemyTag = "HUMAN_KILLING";
  range->RemoveTargetFromList(prey->gameObject());
  return true;
}

void EventHandler::PlayFireAttack(NotifyButton* button) {
  if (UserPrefs::fireballAttack <= 0) return;
  if (!GetEnemy()) {
    EnableNotification(kNoEnemy);
    return;
  }
  isActivateRadool = true;
  if (References* refs = References::Instance.get()) PlayOnce(refs->FireAttack, target->position(), target->rotation());
  UserPrefs::fireballAttack -= 1;
  UserPrefs::Save();
  RaiseSound(SoundState::FireAttack);
  activateEnemyRagdoll(true);
  StartCoroutine(RefreshButtonLater(button));
}

void EventHandler::PlayProjectileAttack(NotifyButton* button) {
  if (UserPrefs::projectileAttack <= 0) return;
  if (!GetEnemy()) {
    EnableNotification(kNoEnemy);
    return;
  }
  isActivateRadool = true;
  if (player && attackProjectile) {
    for (int i = 0; i < kProjectilesPerAttack; ++i) {
      engine::GameObject* shot =
          engine::Instantiate(attackProjectile, player->transform().position(), player->transform().rotation());
      if (auto* projectile = shot->GetComponent<TargetProjectile>())
        projectile->UpdateTarget(target.get(), kProjectileOffset);
    }
  }
  RaiseSound(SoundState::ProjectileAttackProjectile);
  UserPrefs::projectileAttack -= 1;
  UserPrefs::Save();
  if (player) PlayOnce(attackPrefeb, player->transform().position(), player->transform().rotation());
  StartCoroutine(RefreshButtonLater(button));
}

engine::Coroutine EventHandler::RefreshButtonLater(engine::Ref<NotifyButton> button) {
  co_await engine::WaitForSeconds(kAttackRefreshDelay);
  if (NotifyButton* b = button.get()) b->SetFireBallNotification();
}

namespace {

// The kill counts as any other: after the tutorial, on a level already passed, or a prey of the
// level's own kind.
bool PlainKill(const std::string& tag) {
  const bool ofTheLevel =
      Constants::currentLevelType != Constants::LevelType::Other_Target && ToString(Constants::currentLevelType) == tag;
  return (Variables::_gameMode == GameMode::CAREER && UserPrefs::isTutorialFinished) ||
         UserPrefs::currentLevel <= UserPrefs::tutorialLevel || ofTheLevel;
}

// Otherwise only the attack a tutorial level teaches counts: the projectile on level 1, the
// fire on level 2.
bool TaughtAttack(bool isFireAttack) {
  return (isFireAttack && UserPrefs::currentLevel == 2) || (!isFireAttack && UserPrefs::currentLevel == 1);
}

}  // namespace

bool EventHandler::AttackKillCounts(bool isFireAttack, const std::string& tag) {
  return PlainKill(tag) || TaughtAttack(isFireAttack);
}

void EventHandler::activateEnemyRagdoll(bool isFireAttack) {
  if (!isActivateRadool) return;
  engine::Transform* prey = ragObj.get();
  if (!prey) return;  // gone before the attack landed: the next attack's kill resolves it
  isActivateRadool = false;
  auto* npc = prey->GetComponent<NPCDestroyController>();
  if (npc && npc->ragdollObject) engine::Instantiate(npc->ragdollObject, prey->position(), prey->rotation());
  prey->gameObject().SetActive(false);
  engine::Destroy(&prey->gameObject());

  if (PlainKill(enemyTag)) {
    SetLevelProgress();
  } else {
    if (TaughtAttack(isFireAttack)) SetLevelProgress();
    CloseTutorialBg();
  }
  SetPreyCount();
}

void EventHandler::SetLevelProgress() {
  Variables::currentMissionCount -= 1;
  if (Variables::_gameMode == GameMode::MaxKill && player) {
    engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
    if (auto* board = manager ? manager->GetComponent<KillScoreboard>() : nullptr) board->AddScoreTo(*player);
  }
  const float fill = health();
  setHealth(fill >= kFullHealAbove ? 1.0f : fill + healthBarIncreaseFactor);
}

void EventHandler::DisplayAttackNotification(AttackType type) {
  NotifyButton* button = nullptr;
  if (type == AttackType::projectileAttack)
    button = projectileAttackBtn.get();
  else if (type == AttackType::fireballAttack)
    button = fireAttackBtn.get();
  if (button) button->SetFireBallNotification();
}

void EventHandler::DetectEnemyInRange() {
  if (!_playerController || !_playerController->DetectionTrigger) return;
  _playerController->DetectionTrigger->SetActive(true);
  Invoke("DeactivateTrigger", kDetectSeconds);
}

void EventHandler::DeactivateTrigger() {
  if (_playerController && _playerController->DetectionTrigger) _playerController->DetectionTrigger->SetActive(false);
}

}  // namespace game

// The hub's life, its per-frame rules, the HUD buttons and the mission count. The tutorial
// steps are in EventHandlerTutorial.cpp, the special attacks in EventHandlerAttacks.cpp.
#include "game/hunting/EventHandler.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/hunting/NPCDetectionManager.h"
#include "game/missions/References.h"
#include "game/missions/TutorialTrigger.h"
#include "game/player/EffectObject.h"
#include "game/player/FeedPlayerController.h"
#include "game/player/PlayerCollisionController.h"
#include "game/player/PlayerController.h"
#include "game/ui/GameOverManager.h"
#include "game/ui/UIManager.h"

namespace game {
namespace {

// Searched by tag on every call rather than cached. The result can be null, so each caller checks
// it.
GameOverManager* LevelEnd() {
  engine::GameObject* manager = engine::GameObject::FindWithTag("Manager");
  return manager ? manager->GetComponent<GameOverManager>() : nullptr;
}

// The level-end controller's result ends play: on the result screen the crocodile no longer
// starves, sounds the low-health alarm over the star chimes or dies after it has won.
bool Playing() {
  // No GameManager means not playing, but a missing level-end controller doesn't stop play:
  // isGameplay alone then decides.
  GameManager* gm = GameManager::Existing();
  if (!gm || !gm->isGameplay) return false;
  const GameOverManager* end = LevelEnd();
  return !end || !end->toggle;
}

void RaiseSound(SoundState s) {
  if (GameManager* gm = GameManager::Existing()) gm->SetSoundState(s);
}

}  // namespace

// Invoke finds these handlers by name. Start uses "callSubMenu" and EnableNotification uses
// "HideNotification", so renaming one means changing both places.
EventHandler::EventHandler() {
  RegisterMessage("callSubMenu", [] {
    if (UIManager* ui = UIManager::Instance.get()) ui->SubMenu("Storyline");
  });
  RegisterMessage("DeactivateTrigger", [this] { DeactivateTrigger(); });
  RegisterMessage("HideNotification", [this] {
    if (notificationPanel) notificationPanel->SetActive(false);
  });
}

void EventHandler::Awake() {
  Instance = this;
  PlayerHubLink::Register(this, &link_);
}

void EventHandler::OnEnable() {
  GameManager::OnUpdateCurrency.Add(this, [this] { ShowCoins(); });
}

void EventHandler::OnDisable() { GameManager::OnUpdateCurrency.Remove(this); }

// The hub gives up its coin subscription and its link before it goes, since both refer to this
// object. Instance is cleared only if no later hub has replaced it.
void EventHandler::OnDestroy() {
  GameManager::OnUpdateCurrency.Remove(this);
  PlayerHubLink::Unregister(this);
  if (Instance.get() == this) Instance.reset();
}

void EventHandler::Start() {
  ShowCoins();
  if (References* refs = References::Instance.get()) {
    attackProjectile = refs->attakProjectile;
    attackPrefeb = refs->attackEffect;
  }
  if (auto* trigger = engine::GameObject::FindObjectOfType<TutorialTrigger>()) trigger->OnStart();
  // Kept as a child of the HUD; SetFeedPulse later switches its fade. If the prefab can't be
  // loaded, the pulse simply does nothing.
  if (engine::Prefab overlay = engine::Resources::Load("uGUIMenus/FeedPlayer")) {
    feedplayer = engine::Instantiate(overlay, &transform());
    feedplayer->transform().SetAsFirstSibling();  // under every widget of the HUD
  }
  if (SoundEventSink* sound = SoundManagerLink::Get()) sound->setGameLevelSounds(SoundState::GAMEPLAYSOUND);
  FindPlayer();
  if (!engine::GameObject::FindWithTag("Referrer"))
    if (engine::Prefab referrer = engine::Resources::Load("Referrer")) engine::Instantiate(referrer);
  // These assignments override any values set earlier. Health drains by 0.01 a second, so a full
  // bar lasts about 100 s of game time, and one feeding restores 0.3, or about 30 s.
  healthBarDecreaseFactor = 0.01f;
  healthBarIncreaseFactor = 0.3f;
  runBarIncreaseRate = 0.2f;
  runBarDecreaseRate = 0.1f;
  // Stamina isn't run in this mode, so the bar's whole panel is hidden. The toggle stays false
  // until Death sees the stick move.
  if (Variables::_gameMode == GameMode::MASSACRE) {
    toggle = false;
    if (engine::Transform* panel = runBar ? runBar->transform().parent() : nullptr)
      panel->gameObject().SetActive(false);
  }
  // The mission count must be set by now: in MASSACRE a count of 0 completes the level right here.
  SetPreyCount();
  Invoke("callSubMenu", kCallSubMenuDelay);
}

// Without a tagged player the references stay as they were, and the code using them checks for
// null.
void EventHandler::FindPlayer() {
  player = engine::GameObject::FindWithTag("Player");
  engine::GameObject* p = player.get();
  if (!p) return;
  _playerController = p->GetComponent<PlayerController>();
  _playerCollisionController = p->GetComponent<PlayerCollisionController>();
  _npcDetectionManager = p->GetComponentInChildren<NPCDetectionManager>(true);
}

// ---- per-frame rules ----

void EventHandler::LateUpdate() {
  // Hunger returns false once it has lost the level, and stamina is then skipped for that frame.
  // MaxKill has stamina but no hunger; MASSACRE has neither and only checks for death.
  if (!isPlayerAllive) return;
  const float dt = engine::Time::deltaTime();
  const GameMode mode = Variables::_gameMode;
  GrowPower(dt);
  if (mode == GameMode::CAREER && !Hunger(dt)) return;
  if (mode == GameMode::CAREER || mode == GameMode::MaxKill) Stamina(dt);
  if (mode == GameMode::MASSACRE) Death();
}

// Each frame covers the fraction dt of the remaining distance, so growth starts fast and slows
// down: from 1 towards 1.5 at dt 0.02, the first step is 0.01. Capping the fraction at 1 prevents
// overshoot on a long frame. When the timer runs out, the target becomes 1 and the same step
// shrinks the player back.
void EventHandler::GrowPower(float dt) {
  if (!increaseSizeToggle || !player) return;
  engine::Transform& t = player->transform();
  t.setLocalScale(engine::math::Lerp(t.localScale(), targetScale, std::min(1.0f, dt)));
  increaseSizeTimer -= dt;
  if (increaseSizeTimer < 0.0f) targetScale = engine::Vector3(1.0f);
}

// Drains health while play is on and returns false only when it has just lost the level. A bar
// emptied in one frame loses in the next. Outside play the health is frozen, and the alarm and
// pulse are switched off.
bool EventHandler::Hunger(float dt) {
  const bool playing = Playing();
  if (health() > 0.0f && playing) {
    setHealth(health() - healthBarDecreaseFactor * dt);
  } else if (playing) {
    LoseLevel();
    return false;
  }
  const bool starving = health() < kLowHealth && playing;
  if (SoundEventSink* sound = SoundManagerLink::Get()) {
    if (starving)
      sound->playHealthSound();
    else
      sound->stopHealthSound();
  }
  SetFeedPulse(starving);
  return true;
}

// Both changes scale with the current fill: at 0.5 and dt 0.02, running costs 0.001 and resting
// gains 0.002. A bar at exactly 0 would therefore never refill. While the detection manager
// reports a collision, the bar is held.
void EventHandler::Stamina(float dt) {
  if (_npcDetectionManager && _npcDetectionManager->isCollided) return;
  const bool paused = Variables::isPaused;
  const float fill = stamina();
  // A pause enters this branch even when the player isn't running, so it ends any run and blocks
  // the refill.
  if (isRun || isBoost || paused) {
    if (fill <= kRunStopFill || paused)
      StopRunning();
    else if (StickVertical() != 0.0f)
      setStamina(fill - fill * dt * runBarDecreaseRate);
  } else if (fill < 1.0f) {
    setStamina(fill + fill * dt * runBarIncreaseRate);
  }
}

// The alive flag is cleared first, so the per-frame rules are already off when the listeners and
// the level-end controller are called.
void EventHandler::Death() {
  if (health() <= 0.0f && Playing()) {
    isPlayerAllive = false;
    playerCrocodileDied.Raise();
    SetFeedPulse(false);
    OnLevelResult.Raise();
    if (GameOverManager* end = LevelEnd()) end->LevelFail();
    setEnabled(false);
    return;
  }
  if (!toggle && StickVertical() != 0.0f) toggle = true;
}

// Disabling the hub stops its per-frame rules, so LevelFail isn't called again on the next frame
// while health is still empty.
void EventHandler::LoseLevel() {
  SetFeedPulse(false);
  if (GameOverManager* end = LevelEnd()) end->LevelFail();
  setEnabled(false);
}

// The run flag is kept both here and on the collision controller, and the two must change
// together. In water the player goes back to swimming instead of walking.
void EventHandler::StopRunning() {
  isRun = false;
  isBoost = false;
  if (PlayerController* p = _playerController.get()) {
    if (InWater())
      p->swim();
    else
      p->walk();
  }
  if (_playerCollisionController) _playerCollisionController->isRun = false;
}

void EventHandler::SetFeedPulse(bool on) {
  if (auto* overlay = feedplayer ? feedplayer->GetComponent<FeedPlayerController>() : nullptr) overlay->startFade = on;
}

// A missing joystick reads as standing still, so running then costs no stamina.
float EventHandler::StickVertical() const { return joystick ? joystick->Vertical() : 0.0f; }

bool EventHandler::InWater() const { return _playerCollisionController && _playerCollisionController->OnWater; }

// A missing bar reads as 0, which CAREER and MASSACRE treat as an empty bar once play is on.
float EventHandler::health() const { return playerHealthBar ? playerHealthBar->fillAmount() : 0.0f; }
void EventHandler::setHealth(float fill) {
  if (playerHealthBar) playerHealthBar->setFillAmount(fill);
}
float EventHandler::stamina() const { return runBar ? runBar->fillAmount() : 0.0f; }
void EventHandler::setStamina(float fill) {
  if (runBar) runBar->setFillAmount(fill);
}

// ---- HUD buttons ----

void EventHandler::OnRunBtnClick() {
  // On tutorial level 1 the press also sets time back to normal speed. The popup moves on only if
  // it is showing and at least two targets remain.
  if (UserPrefs::currentLevel == 1 && !UserPrefs::isTutorialFinished) {
    engine::Time::setTimeScale(1.0f);
    if (TutorialPopup && TutorialPopup->activeSelf() && Variables::currentMissionCount >= 2) {
      CloseTutorialBg();
      EnableFirstLevelTutorial();
      isFirstTutorialActive = true;
    }
  }
  PlayerController* p = _playerController.get();
  const bool water = InWater();
  // Toggles running. In water both directions call swim, so only the flags change there; on land
  // it switches between walk and run.
  if (isRun) {
    isRun = false;
    if (p) water ? p->swim() : p->walk();
    if (_playerCollisionController) _playerCollisionController->isRun = false;
  } else {
    if (p) water ? p->swim() : p->run();
    isRun = true;
    if (_playerCollisionController) _playerCollisionController->isRun = true;
  }
}

void EventHandler::OnPauseClick() {
  RaiseSound(SoundState::BUTTONCLICKSOUND);
  if (UIManager* ui = UIManager::Instance.get()) ui->SubMenu("PauseMenu");
  if (AdRequests* ads = AdsLink::Get()) ads->ShowInterstitialAd();
}

void EventHandler::OpenStore() {
  engine::Time::setTimeScale(kStoreTimeScale);
  if (UIManager* ui = UIManager::Instance.get()) ui->SpecialMenus("Shop");
}

void EventHandler::OnResetClick() { engine::SceneManager::LoadSceneAsync("GamePlayScene"); }

// Only sets the target and timer; GrowPower does the scaling. Pressing again while grown restarts
// the full time rather than adding to it.
void EventHandler::ButtonSize() {
  if (UserPrefs::currentLevel == 2) engine::Time::setTimeScale(1.0f);
  if (PlayerController* p = _playerController.get()) effect::Restart(p->scaleEffect);
  increaseSizeToggle = true;
  increaseSizeTimer = kGrowSeconds;
  targetScale = kGrownScale;
}

void EventHandler::OnAttackDown() {
  if (PlayerController* p = _playerController.get()) p->MeleeAttack();
}

// ---- health, coins, notifications ----

void EventHandler::updateHealthBar() {
  // The sum is passed on unclamped: feeding at 0.9 hands 1.2 to the bar.
  setHealth(health() + healthBarIncreaseFactor);
  if (PlayerController* p = _playerController.get()) p->PlayHealingEffect();
}

// Only lowers the bar. Whether the player is lost is decided in LateUpdate, by Hunger or Death
// depending on the mode.
void EventHandler::DecreasePlayerHealthBar() { setHealth(health() - kShotDamage); }

void EventHandler::ShowCoins() {
  if (coinsText) coinsText->text = std::to_string(UserPrefs::totalCoins);
}

void EventHandler::EnableNotification(std::string_view text) {
  if (notificationText) notificationText->text = std::string(text);
  if (!notificationPanel) return;
  notificationPanel->SetActive(true);
  // Drops the hide still pending from an earlier message, which would otherwise close this one too
  // soon.
  CancelInvoke("HideNotification");
  Invoke("HideNotification", kNotificationSeconds);
}

// Also cancels the delayed storyline menu and any pending hide of the notification.
void EventHandler::StopEverything() {
  CancelInvoke();
  StopAllCoroutines();
}

// ---- the mission count ----

void EventHandler::SetPreyCount() {
  // A reference, so clamping it to 0 below changes the shared count itself.
  std::int32_t& count = Variables::currentMissionCount;
  switch (Variables::_gameMode) {
    case GameMode::CAREER:
      // The ordinary rule applies once the tutorial is finished or this level's lesson is already
      // recorded as done.
      if (UserPrefs::isTutorialFinished || UserPrefs::tutorialLevel >= UserPrefs::currentLevel) {
        if (count <= 0) {
          count = 0;
          CompleteLevel();
        }
      } else if (count > 0) {
        // The lesson appears when one target is left, except on level 0.
        if (count == 1 && UserPrefs::currentLevel != 0) ShowTutorial();
      } else {
        // Recorded before the level completes, so a later call for the same level takes the
        // ordinary branch above. With tutorialLevel 0 and currentLevel 1, a count of 0 raises
        // tutorialLevel to 1.
        UserPrefs::tutorialLevel = UserPrefs::currentLevel;
        // At or past the last tutorial level: skipping a lost level 2 must not leave the tutorial open.
        if (UserPrefs::currentLevel >= UserPrefs::kLastTutorialLevel) {
          UserPrefs::isTutorialFinished = true;
          UserPrefs::Save();
        }
        count = 0;
        CompleteLevel();
      }
      break;
    case GameMode::MASSACRE:
      if (count <= 0) {
        count = 0;
        // Listeners hear of the result before the level-end controller is told.
        OnLevelResult.Raise();
        CompleteLevel();
      }
      break;
    case GameMode::MaxKill:
    case GameMode::OtherTarget:
      break;
  }
  // By now CAREER and MASSACRE have raised a negative count to 0, so abs matters only in the other
  // two modes, where -3 is shown as 3.
  if (preyCountLabel) preyCountLabel->text = "Remaining Target : " + std::to_string(std::abs(count));
}

void EventHandler::CompleteLevel() {
  if (GameOverManager* end = LevelEnd()) end->LevelComplete();
}

}  // namespace game

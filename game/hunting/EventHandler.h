// The play scene's hub, on the HUD: owns the HUD widgets, runs the level's per-frame rules
// (the grow power, hunger, stamina, death), counts the mission down and ends the level through
// the level-end controller, drives the tutorial of career levels 0 to 2, and carries the HUD
// buttons' handlers and the special attacks. One per play scene, reachable through Instance;
// its rules run after movement (LateUpdate) until death or starvation switches it off.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "game/core/Constants.h"
#include "game/hunting/TutorialButtonGroup.h"
#include "game/player/PlayerHubLink.h"

namespace game {

class NPCDetectionManager;
class NotifyButton;
class PlayerCollisionController;
class PlayerController;

class EventHandler : public engine::Behaviour {
 public:
  using PlayerDied = engine::Event<>;
  using LevelResult = engine::Event<>;
  using AttackType = Constants::AttackType;

  static inline engine::Ref<EventHandler> Instance;
  static inline PlayerDied playerCrocodileDied;  // massacre: the player died
  static inline LevelResult OnLevelResult;       // massacre: the level ended, won or lost

  static constexpr float kCallSubMenuDelay = 1.0f;     // seconds until the mission briefing
  static constexpr float kStoreTimeScale = 0.000001f;  // time nearly stands while the store is open
  static constexpr float kRunStopFill = 0.03f;         // run mode ends at or below this stamina
  static constexpr float kLowHealth = 0.3f;            // below: the hunger warning
  static constexpr float kShotDamage = 0.1f;           // health per hunter's shot
  static constexpr float kFullHealAbove = 0.7f;        // an attack kill from here heals to full
  static constexpr float kGrowSeconds = 10.0f;
  static constexpr float kDetectSeconds = 0.5f;  // the target search's marking window
  static constexpr float kAttackRefreshDelay = 0.5f;
  static constexpr float kNotificationSeconds = 2.0f;  // game time the notification stays
  static constexpr int kProjectilesPerAttack = 4;
  static inline const engine::Vector3 kGrownScale{1.3f, 1.3f, 1.3f};
  static inline const engine::Vector3 kProjectileOffset{0.0f, 1.0f, 0.0f};

  // Found when the hub starts.
  engine::Ref<engine::GameObject> player;
  engine::Ref<PlayerController> _playerController;
  engine::Ref<PlayerCollisionController> _playerCollisionController;
  engine::Ref<NPCDetectionManager> _npcDetectionManager;

  // Widgets and rates (scene values; the rates are set again at start).
  engine::Ref<engine::Image> playerHealthBar;  // health, the fill 0..1
  float healthBarDecreaseFactor = 0.01f;       // health per second of hunger (career)
  float healthBarIncreaseFactor = 0.3f;        // health per eaten prey
  engine::Ref<engine::GameObject> runButton;
  engine::Ref<engine::Image> runBar;  // stamina, the fill 0..1
  float runBarIncreaseRate = 0.2f;    // fraction of the fill per second, refilling
  float runBarDecreaseRate = 0.1f;    // fraction of the fill per second, running
  bool isRun = false;
  bool isBoost = false;
  bool increaseSizeToggle = false;
  float increaseSizeTimer = 0.0f;  // seconds of full growth left
  engine::Vector3 targetScale{1.0f};
  bool toggle = false;  // massacre: the player has moved
  engine::Ref<engine::Joystick> joystick;
  engine::Ref<engine::Text> preyCountLabel;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::GameObject> feedplayer;  // the hunger overlay
  engine::Ref<engine::GameObject> notificationPanel;
  engine::Ref<engine::Text> notificationText;
  std::vector<TutorialButtonGroup> tutorialBtn;  // per tutorial level 0, 1, 2
  engine::Ref<engine::GameObject> TutorialPopup;
  engine::Ref<engine::Text> tutorialPopupText;
  engine::Ref<engine::GameObject> tutorialBackgroundImage;
  engine::Ref<engine::GameObject> joystickTutorialPopup;
  engine::Ref<engine::RectTransform> waterDropTutorial;
  engine::Ref<engine::GameObject> handForJoysctickTutorial;
  engine::Ref<engine::GameObject> handForOtherTutorial;
  bool isFirstTutorialActive = false;
  bool isPlayerAllive = true;

  // Special attacks.
  engine::Prefab attackProjectile;  // from the level references at start
  engine::Prefab attackPrefeb;      // the launch effect, from the level references
  engine::Ref<NotifyButton> projectileAttackBtn;
  engine::Ref<NotifyButton> fireAttackBtn;
  engine::Ref<engine::Transform> ragObj;
  engine::Ref<engine::Transform> target;
  std::string enemyTag;
  bool isActivateRadool = false;

  EventHandler();
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // HUD buttons.
  void OnRunBtnClick();
  void OnPauseClick();
  void OpenStore();
  void OnResetClick();
  void ButtonSize();
  void OnAttackDown();
  void OnAttackUp() {}
  void PlayFireAttack(NotifyButton* button);
  void PlayProjectileAttack(NotifyButton* button);
  void DetectEnemyInRange();

  // For the other parts.
  void SetPreyCount();
  void SetLevelProgress();
  void updateHealthBar();
  void DecreasePlayerHealthBar();
  void DisbaleAfter2Sec();
  void CloseTutorialBg();
  void EnableNotification(std::string_view text);
  void ShowCoins();
  void StopEverything();
  bool IsRun() const { return isRun; }
  void IsRun(bool on) { isRun = on; }
  bool IsBoost() const { return isBoost; }
  void IsBoost(bool on) { isBoost = on; }

  // Tutorial steps.
  void ShowTutorial();
  void SetTutorialBg(int num, int step, bool withDropPointer);
  void EnableFirstLevelTutorial();
  void EnableCustomeButtons();
  void SetPopUpPosition(const ButtonData& data);
  void SetWaterDropPosition(const ButtonData& data);
  void PlaceDropPointer(int num, int step);  // on tutorial button (num, step), if it exists
  void ShowHandForOtherTutorial();
  const ButtonData* TutorialButton(int num, int step) const;

  // Special attacks.
  bool GetEnemy();
  void activateEnemyRagdoll(bool isFireAttack);
  void DisplayAttackNotification(AttackType type);
  void DeactivateTrigger();

  float health() const;
  void setHealth(float fill);
  float stamina() const;
  void setStamina(float fill);

  // Whether a special-attack kill counts towards the mission.
  static bool AttackKillCounts(bool isFireAttack, const std::string& enemyTag);

 private:
  class HubLink final : public PlayerHub {
   public:
    explicit HubLink(EventHandler& hub) : hub_(hub) {}
    engine::Joystick* joystick() const override { return hub_.joystick.get(); }
    bool IsRun() const override { return hub_.isRun; }
    void IsRun(bool on) override { hub_.isRun = on; }
    bool IsBoost() const override { return hub_.isBoost; }
    void IsBoost(bool on) override { hub_.isBoost = on; }
    bool isFirstTutorialActive() const override { return hub_.isFirstTutorialActive; }
    void CloseTutorialBg() override { hub_.CloseTutorialBg(); }
    void ShowHandForOtherTutorial() override { hub_.ShowHandForOtherTutorial(); }

   private:
    EventHandler& hub_;
  };

  void FindPlayer();
  void GrowPower(float dt);
  bool Hunger(float dt);  // false: the level was lost this frame
  void Stamina(float dt);
  void Death();
  void StopRunning();
  void SetFeedPulse(bool on);
  void LoseLevel();
  void CompleteLevel();
  void SetGroupButtons(int num, int upToStep);
  float StickVertical() const;
  bool InWater() const;
  engine::Coroutine RefreshButtonLater(engine::Ref<NotifyButton> button);

  HubLink link_{*this};
};

}  // namespace game

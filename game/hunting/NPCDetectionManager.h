// The bite of a crocodile: the trigger at its mouth grabs the first prey it overlaps, kills it
// on the spot, holds it in the jaws, heals the player, counts the kill and has the body removed
// a few seconds later. The player's crocodile, each rival of the kill race (isCompetitor) and
// the menu scene's show crocodiles (isMenu) carry one; the trigger's parent is the eater.
// Grabs happen in the physics step; the eat itself is a timed sequence on this component.
#pragma once

#include "engine/core/engine.h"
#include "game/core/GameMode.h"
#include "game/player/PreyDetector.h"

namespace game {

class KillScoreboard;

class NPCDetectionManager : public engine::Behaviour, public PreyDetector {
 public:
  static constexpr float kEatSeconds = 3.2f;        // busy eating; no other grab, the player held
  static constexpr float kAttachDelay = 0.32f;      // grab to jaws and count
  static constexpr float kBodyRemovalDelay = 2.5f;  // after the attach
  static constexpr float kRivalAnimalRemoval = 4.0f;
  static inline const engine::Vector3 kRivalHold{0.0f, 0.5f, 0.0f};  // local position in a rival's jaw

  bool isCollided = false;
  bool isCompetitor = false;  // scene value
  bool isMenu = false;        // set by the rival brain in the menu scene
  engine::Ref<engine::GameObject> mananger;
  engine::Ref<engine::Component> _competitorSystem;  // the scoreboard on the manager, if any

  void Awake() override;
  void Start() override;
  void OnTriggerStay(engine::Collider& other) override;

  bool IsEatingPrey() const override { return isCollided; }

  void setIsCollided() { isCollided = false; }
  void GrabAnimationSelection(engine::GameObject& prey);
  void SelctAnimation(engine::GameObject& prey);
  void MakeJawsChild(engine::GameObject* prey);
  void DestroyNPC(engine::GameObject* prey);

  // The jaws animation is chosen: always in the massacre, in the career while two or more
  // targets are left before this kill, never in the kill race.
  static bool HoldsInJaws(GameMode mode, int missionCountBeforeKill);

 private:
  void GrabHuman(engine::GameObject& prey);
  void GrabAnimal(engine::GameObject& prey);
  void StartEating();
  void KillOnTheSpot(engine::GameObject& prey);
  void BloodSplat(engine::GameObject& prey);
  void SetEaterBite();
  void Attach(engine::GameObject& prey, float eatAngle);
  void CountKill(engine::GameObject& prey);
  void CountTutorialKill();
  void ScoreFor(engine::GameObject* racer);
  void CountForPlayer();
  engine::Coroutine wait(engine::Ref<engine::GameObject> prey);

  bool EaterIsDead() const;
  engine::GameObject* Eater() const;
  KillScoreboard* scoreboard() const;
};

}  // namespace game

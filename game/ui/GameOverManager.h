// The level-end controller, on the level's manager object (tag "Manager"): the single way a
// level ends, won or lost. The first outcome wins; later calls in the same level do nothing.
// It stops the crocodile, slows time to 0.5, pays the win, and 2 s of game time later switches
// to the result screen of the mode.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace game {

class GameOverManager : public engine::Behaviour {
 public:
  static constexpr float kResultDelay = 2.0f;       // seconds of game time before the screen
  static constexpr float kEndOfPlayTimeScale = 0.5f;

  static constexpr int Run = engine::StringToHash("Run");
  static constexpr int Swim = engine::StringToHash("Swim");
  static constexpr int Walk = engine::StringToHash("Walk");
  static constexpr int Death1 = engine::StringToHash("Death");

  engine::Ref<engine::GameObject> player;  // the object tagged "Player", found at start
  engine::Ref<engine::Animator> anim;      // the player's
  bool toggle = false;                     // a result has been triggered in this level

  void Awake() override;
  void Start() override;

  void LevelComplete();
  void LevelFail();

  void SetIsLevelCompletion();
  void SetIsLevelFailed();

 private:
  void StopPlayer();
};

}  // namespace game

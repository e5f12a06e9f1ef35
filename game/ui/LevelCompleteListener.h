// The level-complete screen, on the roots of "LevelComplete" and "LevelCompleteQuestMode".
// The first time it shows it rates the level (stars with their jingle), advances the episode's
// unlocked count and saves; its buttons go on to the next level, replay, go home or just close.
// One per level: the play scene and its screens are rebuilt for every level.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/ScoreCard.h"

namespace game {

class CompetitionSystem;

class LevelCompleteListener : public engine::Behaviour {
 public:
  static constexpr int kLastLevel = 23;
  static constexpr engine::Vector2 kRestartPositionOnLastLevel{161.0f, -227.0f};

  // Scene values.
  engine::Ref<engine::GameObject> LeaderBoardPanel;  // score-card rows as children
  engine::Ref<engine::Button> btnNext;
  engine::Ref<engine::RectTransform> btnHome;
  engine::Ref<engine::RectTransform> btnRestart;
  engine::Ref<engine::GameObject> levelCompleteTitle;
  engine::Ref<engine::Text> megaKillsText;
  bool isQuestMode = false;  // only on "LevelCompleteQuestMode"
  engine::Ref<engine::GameObject> Star1, Star2, Star3;

  // Found when first shown.
  engine::Ref<engine::GameObject> manager;  // the object named "Manager"
  engine::Ref<CompetitionSystem> ComSystem;  // the kill-race scoreboard, in the kill race

  void OnEnable() override;

  void onNextBtnClick();
  void onRetryBtnClick();
  void onHomeBtnClick();
  void onCloseBtnClick();

  // The kill-race card; does nothing unless this is the kill-race screen with a panel.
  void ShowScoreCard(const std::vector<ScoreCardEntry>& standings, int requiredScore, int rivalsInLevel);

  // Stars of a massacre result: 3 from 1000 kill points, 2 from 500, else 1.
  static int MassacreStars(int leaderboardKills);

 private:
  void FirstShown();
  void RateMassacre();
  void RateByTime();
  void AdvanceProgress();
  void ShowStars(int count);
  engine::Coroutine StarSounds(int count);
  bool shown_ = false;
};

}  // namespace game

// The level-fail screen, on the roots of "LevelFail" and "LevelFailQuestMode". The first time it
// shows it reports the loss to analytics and silences the game; its buttons go home, retry the
// level with its full mission count, skip to the next level, or just close. Nothing is saved.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/ui/ScoreCard.h"

namespace game {

class CompetitionSystem;

class LevelFailListener : public engine::Component {
 public:
  bool isQuestMode = false;  // only on "LevelFailQuestMode"
  engine::Ref<engine::GameObject> LeaderBoardPanel;
  engine::Ref<engine::GameObject> manager;  // the object named "Manager", found when first shown
  engine::Ref<CompetitionSystem> ComSystem;  // the kill-race scoreboard, in the kill race

  void OnEnable() override;

  void onHomeBtnClick();
  void onRetryBtnClick();
  void onSkipBtnClick();
  void onCloseBtnClick();

  // The kill-race card, restyled with "#" places and the leader in green; does nothing unless
  // this is the kill-race screen with a panel.
  void ShowScoreCard(const std::vector<ScoreCardEntry>& standings, int requiredScore, int rivalsInLevel);

  // The analytics event of a lost level in the current mode ("...LevelFail" + level number).
  static std::string FailEventName();

 private:
  bool shown_ = false;
};

}  // namespace game

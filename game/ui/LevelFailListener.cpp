/*
 * Reports a lost level once and offers the ways out of it. The first OnEnable sends the event,
 * silences the game and fills the score card if the kill race supplied a scoreboard; the guard
 * keeps a second showing from reporting the loss again. Each button restores sound and normal
 * time, and those that start or skip a level settle currentLevel before they call SetMissionType.
 */
#include "game/ui/LevelFailListener.h"

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/services/analytics.h"
#include "game/competition/CompetitionSystem.h"
#include "game/core/Constants.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/ui/LevelResultSteps.h"
#include "game/ui/ResultAudio.h"

namespace game {

void LevelFailListener::OnEnable() {
  if (shown_) return;
  shown_ = true;
  // In other modes ComSystem stays empty, which is what skips the score card below.
  if (Variables::_gameMode == GameMode::MaxKill) ComSystem = scorecard::FindScoreboard();
  manager = engine::GameObject::Find("Manager");
  engine::Analytics::NewDesignEvent(FailEventName());
  result_audio::Silence();
  if (const CompetitionSystem* race = ComSystem.get())
    ShowScoreCard(scorecard::EntriesOf(*race), race->requiredScore, race->RivalsInLevel());
}

std::string LevelFailListener::FailEventName() {
  // Every mode except the kill race is reported under the career name, massacre included.
  const char* name =
      Variables::_gameMode == GameMode::MaxKill ? "Gameplay:QuestMode:LevelFail" : "Gameplay:CareerMode:LevelFail";
  // Levels are stored from 0 but reported from 1: index 4 in career mode gives
  // "Gameplay:CareerMode:LevelFail5".
  return name + std::to_string(UserPrefs::currentLevel + 1);
}

void LevelFailListener::ShowScoreCard(const std::vector<ScoreCardEntry>& standings, int requiredScore,
                                      int rivalsInLevel) {
  if (!isQuestMode || !LeaderBoardPanel) return;
  scorecard::ShowRows(*LeaderBoardPanel, rivalsInLevel);
  scorecard::Fill(*LeaderBoardPanel, standings, requiredScore);
  // Comes last because it restyles the rows that Fill has just written.
  scorecard::Restyle(*LeaderBoardPanel);
}

void LevelFailListener::onHomeBtnClick() {
  result_audio::Restore();
  result_steps::MarkInterstitialMoment();
  result_steps::ResumeHud(manager);
  engine::Time::setTimeScale(1.0f);
  engine::Resources::UnloadUnusedAssets();
  result_steps::Load(result_steps::kMenuScene);
}

void LevelFailListener::onRetryBtnClick() {
  result_audio::Restore();
  result_steps::MarkInterstitialMoment();
  engine::Time::setTimeScale(1.0f);
  GameManager::Instance()->SetMissionType();
  result_steps::Load(result_steps::kPlayScene);
}

// The last level of an episode has no next one: the player goes home and chooses again.
void LevelFailListener::onSkipBtnClick() {
  result_audio::Restore();
  result_steps::ResumeHud(manager);
  engine::Time::setTimeScale(1.0f);
  // The index moves on before SetMissionType, so the mission is set up with the new level already
  // selected. Index 4 becomes 5, and the menu scene loaded below finds it as the current level.
  if (UserPrefs::currentLevel + 1 < Constants::kLevelsPerEpisode) {
    ++UserPrefs::currentLevel;
    GameManager::Instance()->SetMissionType();
  }
  engine::Resources::UnloadUnusedAssets();
  result_steps::Load(result_steps::kMenuScene);
}

void LevelFailListener::onCloseBtnClick() {
  result_audio::Restore();
  engine::Time::setTimeScale(1.0f);
}

}  // namespace game

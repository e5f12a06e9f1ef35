/*
 * Rates a won level, stores the progress and moves the player on. The first OnEnable runs
 * FirstShown, which rates by kills or by time, opens the next level, saves, and fills the score
 * card when a scoreboard was found; later enables do nothing. Each button restores sound and time.
 * Next, retry and home also pass the interstitial step and load a scene, while close stays where
 * it is.
 */
#include "game/ui/LevelCompleteListener.h"

#include <string>

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "game/competition/CompetitionSystem.h"
#include "game/core/GameManager.h"
#include "game/core/ServiceLink.h"
#include "game/core/Saturating.h"
#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/ui/LevelResultSteps.h"
#include "game/ui/ResultAudio.h"
#include "game/ui/StarsLogic.h"

namespace game {
namespace {

constexpr int kMassacrePointsPerTarget = 150;

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

bool LevelInTable(int level) { return level >= 0 && level < UserPrefs::kLevelCount; }

// Episodes count from 1, and the third has no successor here.
bool HasNextEpisode() { return UserPrefs::currentEpisode >= 1 && UserPrefs::currentEpisode < 3; }

}  // namespace

void LevelCompleteListener::OnEnable() {
  if (shown_) return;
  shown_ = true;
  FirstShown();
}

void LevelCompleteListener::FirstShown() {
  const GameMode mode = Variables::_gameMode;
  if (mode == GameMode::MaxKill) ComSystem = scorecard::FindScoreboard();
  manager = engine::GameObject::Find("Manager");  // the timer to rate by sits there
  if (mode == GameMode::MASSACRE) {
    SetShown(levelCompleteTitle, false);
    RateMassacre();
    if (megaKillsText) megaKillsText->text = "Mega\n Kill Points=" + std::to_string(engine::Random::Range(100, 300));
  } else if (btnNext) {
    btnNext->gameObject().SetActive(true);
  }
  // Massacre was already rated by kills above, so no mode is rated twice.
  if (mode == GameMode::MaxKill || mode == GameMode::CAREER) RateByTime();
  // Comes after the rating, so that its Save also covers any stars just written.
  AdvanceProgress();
  // Overrides the button shown above: levels count from 0, so index 23 is the 24th and has no next
  // level in the episode.
  if (UserPrefs::currentLevel == kLastLevel) {
    if (btnNext) btnNext->gameObject().SetActive(false);
    if (btnRestart) btnRestart->anchoredPosition = kRestartPositionOnLastLevel;
  }
  result_audio::Restore();
  // ComSystem is looked up only in the kill race, so in other modes it is empty and the card is
  // skipped.
  if (const CompetitionSystem* race = ComSystem.get())
    ShowScoreCard(scorecard::EntriesOf(*race), race->requiredScore, race->RivalsInLevel());
}

int LevelCompleteListener::MassacreStars(int leaderboardKills) {
  if (leaderboardKills >= 1000) return 3;
  if (leaderboardKills >= 500) return 2;
  return 1;
}

void LevelCompleteListener::RateMassacre() {
  // A count of 4 gives 4 * 150 = 600 points and 2 stars; a count of 7 gives 1050 and 3 stars.
  UserPrefs::leaderboardKills = SaturatingMul(Variables::currentMissionCount, kMassacrePointsPerTarget);
  UserPrefs::Save();
  ShowStars(MassacreStars(UserPrefs::leaderboardKills));
}

void LevelCompleteListener::RateByTime() {
  StarsLogic* timer = manager ? manager->GetComponent<StarsLogic>() : nullptr;
  // The timer on the manager object is preferred; any other one in the scene is the fallback.
  if (!timer) timer = engine::GameObject::FindObjectOfType<StarsLogic>();
  // Must run before the stars are read from the table below, or the screen would show the earlier
  // rating.
  if (timer) timer->AssignStars();
  const int level = UserPrefs::currentLevel;
  // A level outside the table shows no stars, which avoids an index out of range.
  if (LevelInTable(level)) ShowStars(UserPrefs::LevelsStars[level][StarsLogic::StarColumn(UserPrefs::currentEpisode)]);
}

// Only a first win of the furthest open level opens the next one.
void LevelCompleteListener::AdvanceProgress() {
  const int episode = UserPrefs::currentEpisode;
  if (episode >= 1 && episode <= UserPrefs::kEpisodeCount) {
    std::int32_t& unlocked = UserPrefs::unlockLevelsArrays[episode - 1];
    // The stored value is a count, the level an index. With 5 levels open, winning index 4 matches
    // (5 == 4 + 1) and raises the count to 6; replaying index 2 changes nothing. Index 23 never
    // raises it.
    if (unlocked == UserPrefs::currentLevel + 1 && UserPrefs::currentLevel <= kLastLevel - 1) ++unlocked;
  }
  UserPrefs::Save();
}

void LevelCompleteListener::ShowStars(int count) {
  // With no stars there is no jingle either, as the coroutine is started only below.
  if (count < 1) return;
  SetShown(Star1, true);
  if (count >= 2) SetShown(Star2, true);
  if (count >= 3) SetShown(Star3, true);
  StartCoroutine(StarSounds(count));
}

engine::Coroutine LevelCompleteListener::StarSounds(int count) {
  engine::Time::setTimeScale(1.0f);
  co_await engine::WaitForSeconds(0.5f);
  // For 3 stars the sounds come about 0.5, 1.5 and 2.5 seconds after the start. The sound service
  // is fetched anew each time, because it may be gone after a wait.
  for (int i = 0; i < count; ++i) {
    if (SoundEventSink* sound = SoundManagerLink::Get()) sound->PlayStarSound();
    co_await engine::WaitForSeconds(1.0f);
  }
}

void LevelCompleteListener::ShowScoreCard(const std::vector<ScoreCardEntry>& standings, int requiredScore,
                                          int rivalsInLevel) {
  if (!isQuestMode || !LeaderBoardPanel) return;
  scorecard::ShowRows(*LeaderBoardPanel, rivalsInLevel);
  scorecard::Fill(*LeaderBoardPanel, standings, requiredScore);
}

void LevelCompleteListener::onNextBtnClick() {
  result_audio::Restore();
  result_steps::ResumeHud(manager);
  engine::Time::setTimeScale(1.0f);
  result_steps::MarkInterstitialMoment();
  GameManager* gm = GameManager::Instance();
  // While the level table has a following index, next just steps to it. Only at its end is the
  // next episode considered, and with neither left the same level is loaded again.
  if (UserPrefs::currentLevel + 1 < UserPrefs::kLevelCount) {
    ++UserPrefs::currentLevel;
    gm->SetMissionType();
  } else if (HasNextEpisode()) {
    // The array counts from 0 and episodes from 1, so index 1 during episode 1 marks episode 2 as
    // open.
    UserPrefs::episodeUnlockArray[UserPrefs::currentEpisode] = true;
    UserPrefs::currentLevel = 0;
    UserPrefs::Save();
    gm->SetMissionType();
    engine::Resources::UnloadUnusedAssets();
  }
  result_steps::Load(result_steps::kPlayScene);
}

void LevelCompleteListener::onRetryBtnClick() {
  result_audio::Restore();
  engine::Time::setTimeScale(1.0f);
  result_steps::MarkInterstitialMoment();
  GameManager* gm = GameManager::Instance();
  // The current level is left unchanged, so the mission is set up again for the same level.
  gm->SetMissionType();
  result_steps::Load(result_steps::kPlayScene);
}

void LevelCompleteListener::onHomeBtnClick() {
  result_audio::Restore();
  // Going home also moves the selection on: index 4 becomes 5. The end of an episode is tested
  // first, and at index 23 of the third episode neither branch applies, so the selection stays.
  if (UserPrefs::currentLevel + 1 >= UserPrefs::kLevelCount && HasNextEpisode()) {
    UserPrefs::episodeUnlockArray[UserPrefs::currentEpisode] = true;
    UserPrefs::currentLevel = 0;
  } else if (UserPrefs::currentLevel <= kLastLevel - 1) {
    ++UserPrefs::currentLevel;
  }
  UserPrefs::Save();
  engine::Time::setTimeScale(1.0f);
  result_steps::MarkInterstitialMoment();
  GameManager* gm = GameManager::Instance();
  gm->SetSoundState(SoundState::BUTTONCLICKSOUND);
  result_steps::Load(result_steps::kMenuScene);
}

void LevelCompleteListener::onCloseBtnClick() {
  result_audio::Restore();
  result_steps::ResumeHud(manager);
  engine::Time::setTimeScale(1.0f);
}

}  // namespace game

/*
 * Words the level's goal and gets play going once the pop-up is closed. Start passes the game
 * mode, level type and both targets to MissionSentence and gives the result to the typewriter;
 * closeStoryLinePopUp then deals with the clock event, menus, cut-scene and hub in that order.
 */
#include "game/missions/MissionObjectiveController.h"

#include "game/core/UserPrefs.h"
#include "game/core/Variables.h"
#include "game/fx/Typewriter.h"
#include "game/missions/References.h"
#include "game/ui/UIManager.h"

#include "game/hunting/EventHandler.h"

namespace game {
namespace {

std::int32_t KillRaceTarget() {
  const int episode = UserPrefs::currentEpisode;
  const int level = UserPrefs::currentLevel;
  // Episodes count from 1 and levels from 0, so episode 2, level 0 reads row 1, column 0. Numbers
  // outside these ranges give 0 instead of an index past the table.
  if (episode < 1 || episode > Constants::kEpisodeCount || level < 0 || level >= Constants::kLevelsPerEpisode) return 0;
  return Constants::totalFoodPerLevel[episode - 1][level];
}

void LetTheHubGo() {
  if (auto* hub = engine::GameObject::FindObjectOfType<EventHandler>()) hub->DisbaleAfter2Sec();
}

}  // namespace

std::string MissionObjectiveController::MissionSentence(GameMode mode, Constants::LevelType type,
                                                        std::int32_t missionCount, std::int32_t killRaceTarget) {
  const std::string kind = type == Constants::LevelType::ANIMAL_KILLING ? " Animal" : " Human";
  // Adds the plural ending except for one: 1 gives "1 Animal", 3 gives "3 Animals".
  auto counted = [&](std::int32_t n) { return std::to_string(n) + kind + (n == 1 ? "" : "s"); };
  switch (mode) {
    case GameMode::CAREER:
      return "Kill and eat " + counted(missionCount);
    case GameMode::MaxKill:
      return "Compete and Kill " + counted(killRaceTarget);
    case GameMode::MASSACRE:
    case GameMode::OtherTarget:
      break;
  }
  return "Kill and eat " + std::to_string(missionCount) + kind + "s";
}

void MissionObjectiveController::Start() {
  Typewriter* typewriter = TextType.get();
  if (!typewriter) return;
  // The sentence is stored first because Typing is given no text of its own.
  typewriter->Storyline = MissionSentence(Variables::_gameMode, Constants::currentLevelType,
                                          Variables::currentMissionCount, KillRaceTarget());
  typewriter->Typing();
}

void MissionObjectiveController::closeStoryLinePopUp() {
  if (OnTimeInitilize.count() > 0) OnTimeInitilize.Raise();
  if (UIManager* ui = UIManager::Instance.get()) ui->CloseSubMenu();
  if (References* level = References::Instance.get()) level->StopCutscene();
  LetTheHubGo();
}

}  // namespace game

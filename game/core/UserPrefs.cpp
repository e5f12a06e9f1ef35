/*
 * Moves the static profile fields to and from ProfileStore under string keys. Save copies the
 * persisted fields into the store and flushes once at the end, while Load reads the same keys
 * back, passing each field's present value as the fallback. The star table has its own pair of
 * functions, which both of them call. A key has to be spelled the same in both directions, or the
 * value is silently replaced by its fallback on the next load. The session-only fields are touched
 * by ResetToDefaults alone.
 */
#include "game/core/UserPrefs.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "game/core/ProfileStore.h"

namespace game {
namespace {

// Array keys count from zero, so index 2 of "unlockLevelsArrays" is stored as
// "unlockLevelsArrays2".
std::string Indexed(const char* prefix, int i) { return prefix + std::to_string(i); }
// Star keys count from one, unlike the array keys: row 0 is "LevelCareer1Stars" and row 23 is
// "LevelCareer24Stars". Changing the offset would attach saved stars to the wrong level.
std::string CareerStarsKey(int row) { return "LevelCareer" + std::to_string(row + 1) + "Stars"; }
std::string QuestStarsKey(int row) { return "LevelQuest" + std::to_string(row + 1) + "Stars"; }

}  // namespace

void UserPrefs::Save() {
  ProfileStore& store = ProfileStore::Instance();
  for (int i = 0; i < kPlayerCount; ++i) store.SetBool(Indexed("playerUnlockArray", i), playerUnlockArray[i]);
  for (int i = 0; i < kEpisodeCount; ++i) {
    store.SetInt(Indexed("unlockLevelsArrays", i), unlockLevelsArrays[i]);
    engine::Log::Info("unlockLevelsArrays[" + std::to_string(i) + "]:" + std::to_string(unlockLevelsArrays[i]));
  }
  // Has to come before the flush below, because LevelsPrefsSave only fills the store and does not
  // write the file itself.
  LevelsPrefsSave();
  store.SetBool("isTutorialFinished", isTutorialFinished);
  store.SetBool("isMassacreModeUnlock", isMassacreModeUnlock);
  store.SetBool("isMaxKillModeUnlock", isMaxKillModeUnlock);
  store.SetBool("isMegaKillModeAvailable", isMegaKillModeAvailable);
  store.SetInt("totalCoins", totalCoins);
  store.SetInt("tutorialLevel", tutorialLevel);
  store.SetInt("fireballAttack", fireballAttack);
  store.SetInt("projectileAttack", projectileAttack);
  store.SetInt("VideoPack1Counter", VideoPack1Counter);
  store.SetInt("VideoPack2Counter", VideoPack2Counter);
  store.SetInt("VideoPack3Counter", VideoPack3Counter);
  store.SetBool("isSound", isSound);
  store.SetBool("isMusic", isMusic);
  store.Flush();
}

void UserPrefs::Load() {
  ProfileStore& store = ProfileStore::Instance();
  for (int i = 0; i < kPlayerCount; ++i)
    playerUnlockArray[i] = store.GetBool(Indexed("playerUnlockArray", i), playerUnlockArray[i]);
  for (int i = 0; i < kEpisodeCount; ++i)
    unlockLevelsArrays[i] = store.GetInt(Indexed("unlockLevelsArrays", i), unlockLevelsArrays[i]);
  LevelsPrefsLoad();
  totalCoins = store.GetInt("totalCoins", totalCoins);
  tutorialLevel = store.GetInt("tutorialLevel", tutorialLevel);
  // A charge count below zero (an edited file) would swallow bought and picked-up charges.
  fireballAttack = std::max(0, store.GetInt("fireballAttack", fireballAttack));
  // Clamped for the same reason as the fireball count: a stored -3 loads as 0.
  projectileAttack = std::max(0, store.GetInt("projectileAttack", projectileAttack));
  VideoPack1Counter = store.GetInt("VideoPack1Counter", VideoPack1Counter);
  VideoPack2Counter = store.GetInt("VideoPack2Counter", VideoPack2Counter);
  VideoPack3Counter = store.GetInt("VideoPack3Counter", VideoPack3Counter);
  // Has to be read before the closing check, which can override it: a stored false becomes true
  // when tutorialLevel is 2 or more.
  isTutorialFinished = store.GetBool("isTutorialFinished", isTutorialFinished);
  isMassacreModeUnlock = store.GetBool("isMassacreModeUnlock", isMassacreModeUnlock);
  isMaxKillModeUnlock = store.GetBool("isMaxKillModeUnlock", isMaxKillModeUnlock);
  isSound = store.GetBool("isSound", isSound);
  isMusic = store.GetBool("isMusic", isMusic);
  isMegaKillModeAvailable = store.GetBool("isMegaKillModeAvailable", isMegaKillModeAvailable);
  // A profile without the flag (older or edited) whose tutorial levels are passed would
  // otherwise never finish it: no later level can pass the last tutorial level a first time.
  if (tutorialLevel >= kLastTutorialLevel) isTutorialFinished = true;
}

void UserPrefs::LevelsPrefsSave() {
  ProfileStore& store = ProfileStore::Instance();
  for (int row = 0; row < kLevelCount; ++row) {
    // Column 0 goes under the career key and column 1 under the quest key; LevelsPrefsLoad has to
    // keep the same pairing.
    store.SetInt(CareerStarsKey(row), LevelsStars[row][0]);
    store.SetInt(QuestStarsKey(row), LevelsStars[row][1]);
  }
}

void UserPrefs::LevelsPrefsLoad() {
  ProfileStore& store = ProfileStore::Instance();
  for (int row = 0; row < kLevelCount; ++row) {
    LevelsStars[row][0] = store.GetInt(CareerStarsKey(row), LevelsStars[row][0]);
    LevelsStars[row][1] = store.GetInt(QuestStarsKey(row), LevelsStars[row][1]);
  }
}

// Changes memory only; the store keeps its values until the next Save. The values repeat the
// initialisers in the header, so a changed default has to be changed in both places.
void UserPrefs::ResetToDefaults() {
  // The braces set the first flag and leave the other eleven false, so just texture 0 starts
  // unlocked.
  playerUnlockArray = {true};
  unlockLevelsArrays = {1, 1, 1};
  LevelsStars = {};
  totalCoins = 500;
  tutorialLevel = -1;
  isTutorialFinished = false;
  fireballAttack = projectileAttack = 0;
  VideoPack1Counter = VideoPack2Counter = VideoPack3Counter = 0;
  isMassacreModeUnlock = isMaxKillModeUnlock = isMegaKillModeAvailable = false;
  isSound = isMusic = true;
  currentEpisode = 1;
  currentLevel = 1;
  playerID = 0;
  episodeUnlockArray = {true, true, true};
  leaderboardKills = 0;
}

}  // namespace game

// The player's profile: coins, progress, stars, attacks, unlocks and sound settings, plus a few
// session-only fields the menus fill before a level. Static, shared by every scene; any component
// may change a field and then call Save(), which rewrites the profile file through ProfileStore.
#pragma once

#include <array>
#include <cstdint>

namespace game {

struct UserPrefs {
  static constexpr int kPlayerCount = 12;  // texture unlock flags
  static constexpr int kEpisodeCount = 3;
  static constexpr int kLevelCount = 24;
  static constexpr int kLastTutorialLevel = 2;  // completing it finishes the tutorial

  // Saved.
  static inline std::array<bool, kPlayerCount> playerUnlockArray = {true};
  static inline std::array<std::int32_t, kEpisodeCount> unlockLevelsArrays = {1, 1, 1};  // per episode - 1
  // Stars per level index; column 1 belongs to episode 2, column 0 to the others.
  static inline std::array<std::array<std::int32_t, 2>, kLevelCount> LevelsStars{};
  static inline std::int32_t totalCoins = 500;
  static inline std::int32_t tutorialLevel = -1;  // last level completed in the tutorial; -1 none
  static inline bool isTutorialFinished = false;
  static inline std::int32_t fireballAttack = 0;
  static inline std::int32_t projectileAttack = 0;
  static inline std::int32_t VideoPack1Counter = 0;
  static inline std::int32_t VideoPack2Counter = 0;
  static inline std::int32_t VideoPack3Counter = 0;
  static inline bool isMassacreModeUnlock = false;
  static inline bool isMaxKillModeUnlock = false;
  static inline bool isMegaKillModeAvailable = false;
  static inline bool isSound = true;
  static inline bool isMusic = true;

  // Session only, never saved.
  static inline std::int32_t currentEpisode = 1;  // 1 to 3
  static inline std::int32_t currentLevel = 1;    // level index 0 to 23
  static inline std::int32_t playerID = 0;        // selected crocodile texture
  static inline std::array<bool, kEpisodeCount> episodeUnlockArray = {true, true, true};
  static inline std::int32_t leaderboardKills = 0;

  // Writes every saved field into the store, then flushes it to the file.
  static void Save();
  // Reads every saved field back; a key missing from the file keeps the field's current value.
  static void Load();
  static void LevelsPrefsSave();
  static void LevelsPrefsLoad();

  // Whether texture `id` is unlocked; an id outside the table is not.
  static bool IsPlayerUnlocked(int id) { return id >= 0 && id < kPlayerCount && playerUnlockArray[id]; }

  // Back to the process-start values (tests run many cases in one process).
  static void ResetToDefaults();
};

}  // namespace game

// The game's fixed level tables and the type of the level being played. Static, process-wide;
// the tables never change, currentLevelType is written only by GameManager::SetMissionType.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

struct Constants {
  enum class LevelType : std::int32_t {
    HUMAN_KILLING = 0,
    BOAT_DESTRUCTION = 1,
    ANIMAL_KILLING = 2,
    Other_Target = 3,
  };

  enum class AttackType : std::int32_t {
    selectAttack = 0,
    fireballAttack = 1,
    projectileAttack = 2,
  };

  static constexpr int kEpisodeCount = 3;
  static constexpr int kLevelsPerEpisode = 24;

  // Mission count: targets to kill and eat. Row = episode - 1, column = level index.
  static constexpr std::int32_t totalFoodPerLevel[kEpisodeCount][kLevelsPerEpisode] = {
      {1, 2, 2, 4, 6, 7, 1, 2, 3, 8, 4, 9, 5, 10, 6, 11, 12, 13, 7, 8, 14, 15, 16, 17},
      {2, 3, 4, 4, 5, 5, 5, 6, 6, 7, 6, 5, 7, 8, 6, 5, 7, 7, 8, 6, 8, 7, 9, 10},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 7, 10, 8, 10, 9, 12, 10, 11, 12, 13, 13, 13, 14, 14, 15},
  };

  // Star time limits in seconds per level index: [0] = three stars at or below, [1] = two stars.
  // Each level keeps its own row; the limits are deliberately not monotonic.
  static constexpr float timeForLevel[kLevelsPerEpisode][2] = {
      {20, 30},   {30, 40},   {40, 45},   {55, 65},   {70, 85},   {45, 50},   {55, 60},   {65, 70},
      {75, 80},   {85, 90},   {95, 100},  {100, 105}, {110, 115}, {120, 125}, {125, 130}, {130, 135},
      {140, 145}, {145, 150}, {150, 155}, {155, 160}, {160, 165}, {165, 170}, {170, 175}, {175, 180},
  };

  // Only these pairs have a row in the tables above; nothing else may be played or paid.
  static constexpr bool HasLevel(int episode, int level) {
    return episode >= 1 && episode <= kEpisodeCount && level >= 0 && level < kLevelsPerEpisode;
  }

  static constexpr std::int32_t CHALLENGE_REWARD = 50;  // coins for a completed level
  static constexpr std::int32_t mainmenuSceneIndex = 1;

  static inline LevelType currentLevelType = LevelType::HUMAN_KILLING;

  // Back to the process-start value (tests run many cases in one process).
  static void ResetSession() { currentLevelType = LevelType::HUMAN_KILLING; }
};

constexpr std::string_view ToString(Constants::LevelType t) {
  switch (t) {
    case Constants::LevelType::HUMAN_KILLING: return "HUMAN_KILLING";
    case Constants::LevelType::BOAT_DESTRUCTION: return "BOAT_DESTRUCTION";
    case Constants::LevelType::ANIMAL_KILLING: return "ANIMAL_KILLING";
    case Constants::LevelType::Other_Target: return "Other_Target";
  }
  return "?";
}

constexpr std::string_view ToString(Constants::AttackType t) {
  switch (t) {
    case Constants::AttackType::selectAttack: return "selectAttack";
    case Constants::AttackType::fireballAttack: return "fireballAttack";
    case Constants::AttackType::projectileAttack: return "projectileAttack";
  }
  return "?";
}

}  // namespace game

// The unsaved state of the current play session, shared by every scene. Static, process-wide;
// menus and level code write it, nothing persists it.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/GameMode.h"
#include "game/core/RewardType.h"

namespace game {

struct Variables {
  // Which request opened the shared unlock pop-up.
  enum class ButtonClick : std::int32_t {
    NONE = 0,
    MASSACRE_MODE = 1,
    UNLOCK_TEXTURE = 2,
  };

  static inline GameMode _gameMode = GameMode::CAREER;
  static inline std::int32_t currentMissionCount = 0;  // targets the current level requires
  static inline bool isPaused = false;                 // the pause menu holds the game
  static inline RewardType rewardType = RewardType::LEVEL_UNLOCK;  // set just before a video request
  static inline ButtonClick currentButtonClick = ButtonClick::NONE;
  static inline std::int32_t currentDeviceMemorySize = 0;  // megabytes, recorded at start-up

  // Back to the process-start values (tests run many cases in one process).
  static void Reset() {
    _gameMode = GameMode::CAREER;
    currentMissionCount = 0;
    isPaused = false;
    rewardType = RewardType::LEVEL_UNLOCK;
    currentButtonClick = ButtonClick::NONE;
    currentDeviceMemorySize = 0;
  }
};

constexpr std::string_view ToString(Variables::ButtonClick b) {
  switch (b) {
    case Variables::ButtonClick::NONE: return "NONE";
    case Variables::ButtonClick::MASSACRE_MODE: return "MASSACRE_MODE";
    case Variables::ButtonClick::UNLOCK_TEXTURE: return "UNLOCK_TEXTURE";
  }
  return "?";
}

}  // namespace game

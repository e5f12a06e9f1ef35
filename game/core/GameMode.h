// The game modes, one per episode. Declared on its own so the session state can hold the mode
// without pulling in the game manager; GameManager re-exports it as GameManager::GameMode.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class GameMode : std::int32_t {
  CAREER = 0,       // episode 1
  MASSACRE = 1,     // episode 2
  MaxKill = 2,      // episode 3, the kill race
  OtherTarget = 3,  // exists as a value; no menu chooses it
};

constexpr std::string_view ToString(GameMode m) {
  switch (m) {
    case GameMode::CAREER: return "CAREER";
    case GameMode::MASSACRE: return "MASSACRE";
    case GameMode::MaxKill: return "MaxKill";
    case GameMode::OtherTarget: return "OtherTarget";
  }
  return "?";
}

}  // namespace game

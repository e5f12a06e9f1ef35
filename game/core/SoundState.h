// The numbered sound events the game manager stores and forwards to the sound manager.
// Declared on its own so the sound manager need not include the game manager;
// GameManager re-exports it as GameManager::SoundState.
#pragma once

#include <cstdint>
#include <string_view>

namespace game {

enum class SoundState : std::int32_t {
  BUTTONCLICKSOUND = 0,
  MUTESOUND = 1,
  UNMUTESOUND = 2,
  MENUSOUND = 3,
  LEVELCOMPLETIONSOUND = 4,
  PLAYERATTACKSOUND = 5,
  PLAYERRUNSOUND = 6,
  WATERSPLASHSOUND = 7,
  MUTEMUSIC = 8,
  UNMUTEMUSIC = 9,
  HITSOUND = 10,
  GAMEPLAYSOUND = 11,
  SCREAMSOUND = 12,
  LEVELFAIL = 13,
  GRABEATSOUND = 14,
  BIRDFLEW = 15,
  ProjectileAttack = 16,
  FireAttack = 17,
  ProjectileAttackProjectile = 18,
  NONE = 19,
};

constexpr std::string_view ToString(SoundState s) {
  constexpr std::string_view names[] = {
      "BUTTONCLICKSOUND", "MUTESOUND",    "UNMUTESOUND",      "MENUSOUND",        "LEVELCOMPLETIONSOUND",
      "PLAYERATTACKSOUND", "PLAYERRUNSOUND", "WATERSPLASHSOUND", "MUTEMUSIC",       "UNMUTEMUSIC",
      "HITSOUND",          "GAMEPLAYSOUND", "SCREAMSOUND",      "LEVELFAIL",        "GRABEATSOUND",
      "BIRDFLEW",          "ProjectileAttack", "FireAttack",    "ProjectileAttackProjectile", "NONE"};
  auto i = static_cast<std::int32_t>(s);
  return i >= 0 && i < 20 ? names[i] : "?";
}

}  // namespace game

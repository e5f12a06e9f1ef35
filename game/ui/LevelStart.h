// Starting a level directly, as the menus would (the command line's --level uses it): the
// episode and its game mode are set together, the level chosen, its type and mission count
// computed, and the play scene loaded behind the "Loading" menu. Needs the game manager.
#pragma once

#include "game/core/GameMode.h"

namespace game {

// The mode of an episode (1 career, 2 massacre, 3 kill race; career for any other number) and
// the episode of a mode (0 for OtherTarget, which no episode plays).
GameMode ModeOfEpisode(int episode);
int EpisodeOfMode(GameMode mode);

// `episode` 1..3 and `level` 0..23 are the caller's to check.
void StartLevel(int episode, int level);

}  // namespace game

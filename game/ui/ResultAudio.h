// The result screens' and pause menu's audio rule: they silence the groups whose setting is on
// while they hold the game, and give back each group only if its setting is on.
#pragma once

namespace game::result_audio {

void Silence();
void Restore();

}  // namespace game::result_audio

// The state hash's parts beyond the engine core's (bodies, agents, animators and the game's
// session, profile, HUD and level) and the console topic `hash`: `print hash` gives
// {"hash"}, `print hash parts` adds {"parts": {name: hash}}.
#pragma once

namespace app {

void RegisterStateHashParts();

}  // namespace app

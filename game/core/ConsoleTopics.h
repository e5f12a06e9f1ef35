// The scenario console's view of the game core: `print profile`, `print session` and
// `set profile.KEY VALUE` / `set session.KEY VALUE`. Registered once at start-up by content.
#pragma once

namespace game {

void RegisterCoreConsoleTopics();

}  // namespace game

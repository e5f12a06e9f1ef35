/*
 * Awake pulls the stored profile values into UserPrefs' shared static fields.
 */
#include "game/core/SceneSwitch_Fernhollow.h"

#include "game/core/UserPrefs.h"

namespace game {

void SceneSwitch_Fernhollow::Awake() { UserPrefs::Load(); }

}  // namespace game

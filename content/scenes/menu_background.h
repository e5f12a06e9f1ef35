// The menu scene's 3D background: a stretch of the coast (scenery and navigation mesh) seen by
// the menu camera, where show crocodiles hunt the humans put on the beach for them. The menus
// are drawn over it. Also places the menu camera's mounts and the character screen's model.
#pragma once

namespace content {

void BuildMenuBackground();

}  // namespace content

// Everything a scene editor would hold, registered with the engine at start-up: the scenes of
// the build list, the prefabs, the settings defaults and the console topics. The app calls
// RegisterAll() once, then loads build index 0.
#pragma once

namespace content {

void RegisterAll();

}  // namespace content

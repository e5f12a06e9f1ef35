// Everything a scene editor would hold, registered with the engine at start-up: the scenes
// of the build list, the prefabs by resource path and the console's inspector topics.
#pragma once

namespace content {

void RegisterAll();

}  // namespace content

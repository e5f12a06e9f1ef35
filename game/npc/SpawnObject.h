// Creates its scene-set template under its own node on its first frame (props and NPCs that
// the level fills in once it runs).
#pragma once

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace game {

class SpawnObject : public engine::Component {
 public:
  engine::Prefab objectToSpawn;  // scene value; nothing happens while it is empty

  void Start() override;
};

}  // namespace game

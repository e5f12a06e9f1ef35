// A trigger volume that forwards enter and exit contacts of chosen tags and layers to
// scene-wired call lists, and a collect sequence for them to call: the last child replaces the
// others, the collider goes off, and the trigger is gone 1.5 s later.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/layers.h"

namespace game {

class GenericTrigger : public engine::Behaviour {
 public:
  static constexpr float kCollectSeconds = 1.5f;

  std::vector<std::string> tagsToDetect{"Animal"};
  int layersToDetect = engine::LayerMask::kEverything;
  std::vector<std::function<void()>> onEnteringTrigger, onExitingTrigger;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void CollectBones();
  void PlayAppreciationSound() {}
  static bool IsInLayerMask(const engine::GameObject& obj, int mask);

 private:
  bool Detects(const engine::GameObject& obj) const;
  engine::Coroutine Collect();
};

}  // namespace game

// A trigger volume carried by the player's crocodile, in two variants. The range variant keeps
// the prey inside it, oldest first (the special attacks aim at the front; the grab removes eaten
// animals); the marking variant, switched on for half a second by the target search, puts a
// marker over each prey that enters and reports "No Enemy in Range" when it found none. When
// the HUD starts, the trigger also hides the tutorial pop-ups outside career levels 0 and 1.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace game {

class TutorialTrigger : public engine::Component {
 public:
  static inline const engine::Vector3 kMarkerOffset{0.0f, 2.4f, 0.0f};  // metres above the prey

  engine::Prefab targetPrefeb;                                // the marker
  std::vector<engine::Ref<engine::Transform>> enemysInRange;  // destroyed entries read null
  bool isReadyToDetect = false;                               // scene value: the marking variant
  std::int32_t enemyCount = 0;                                // prey marked since the last enable

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Called once by the hub when it starts.
  void OnStart();
  // Drops the first live entry of that object; a target not listed changes nothing.
  void RemoveTargetFromList(const engine::GameObject& targetObj);

  static bool IsPrey(const engine::GameObject& go);

 private:
  void Mark(engine::GameObject& prey);
  void Enlist(engine::Transform& prey);
  void Delist(const engine::Transform& prey);
};

}  // namespace game

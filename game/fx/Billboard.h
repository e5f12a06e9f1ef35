// The target marker over a prey: always faces the screen, and a tap on it sends the player's
// crocodile after the marker's owner (its parent object). Runs after movement every frame.
#pragma once

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace game {

class Billboard : public engine::Component {
 public:
  static constexpr float kTapReach = 100.0f;  // metres

  engine::Ref<engine::Camera> cam;
  int _mask = engine::Physics::kDefaultRaycastLayers;  // layers the tap ray sees
  engine::RaycastHit hit;

  void Start() override;
  void LateUpdate() override;

  void PlayerToFollowParent();

 private:
  bool TappedThisFrame();
};

}  // namespace game

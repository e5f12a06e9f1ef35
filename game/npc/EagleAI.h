// A flock of birds: the crocodile coming into the flock's trigger sends it flying — the sound
// event BIRDFLEW, the trigger "Fly" on every bird — and the flock is removed 5 s later. The
// flight moves a fixed step each frame, whatever the frame's length.
#pragma once

#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/string_hash.h"
#include "engine/core/engine.h"

namespace game {

class EagleAI : public engine::Component {
 public:
  static constexpr int Fly = engine::StringToHash("Fly");
  static constexpr float kRemoveAfter = 5.0f;  // seconds

  std::vector<engine::Ref<engine::Animator>> birdsAnimators;
  float speed = 0.1f;  // metres per frame along the flock's forward, doubled
  bool fly = false;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game

// On the jet-ski rider: every touch of the sea sets its animator swimming.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace game {

class JetSkyCharacter : public engine::Component {
 public:
  engine::Ref<engine::Animator> Anim;

  void Awake() override {
    if (!Anim) Anim = GetComponent<engine::Animator>();
  }
  void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace game

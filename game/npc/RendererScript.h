// On a renderer object under an NPC or prop: runs the animator above it only while some camera
// sees the renderer.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/engine.h"

namespace game {

class RendererScript : public engine::Component {
 public:
  engine::Ref<engine::Animator> _animator;

  void Awake() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
};

}  // namespace game

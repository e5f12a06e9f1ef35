// The attacker run by a behaviour tree: hands its way-points to the tree (the variable
// "wayPoints") on its first frame; the tree patrols, chases the crocodile when near and fires the
// animator triggers "movement" and "attack". ResetAnmator spends both triggers; the tree calls
// it when a strike ends.
#pragma once

#include <vector>

#include "engine/ai/behaviour_tree.h"
#include "engine/animation/animator.h"
#include "engine/animation/string_hash.h"
#include "engine/core/engine.h"

namespace game {

class AttackingAi : public engine::Component {
 public:
  static constexpr int Movement = engine::StringToHash("movement");
  static constexpr int Attack = engine::StringToHash("attack");

  engine::Ref<engine::Animator> _anim;
  std::vector<engine::Ref<engine::GameObject>> wayPoints;
  engine::Ref<engine::BehaviourTree> _tree;

  AttackingAi();
  void Awake() override;
  void Start() override;
  void ResetAnmator(const engine::MessageArg& unused);
};

}  // namespace game

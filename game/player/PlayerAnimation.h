// The crocodile's animation switches: named bool parameters of its animator, set together so
// one locomotion or bite animation is asked for at a time. Owned by Player1 (made when the
// player wakes); an absent animator makes every switch a no-op.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/object.h"

namespace game {

class PlayerAnimation {
 public:
  static constexpr int kWalk = engine::StringToHash("Walk");
  static constexpr int kRun = engine::StringToHash("Run");
  static constexpr int kSwim = engine::StringToHash("Swim");
  static constexpr int kIdleSwim = engine::StringToHash("IdleSwim");
  static constexpr int kBiteLow = engine::StringToHash("BiteLow");
  static constexpr int kBiteHigh = engine::StringToHash("BiteHigh");
  static constexpr int kGetHit = engine::StringToHash("GetHit");
  static constexpr int kDeath = engine::StringToHash("death");

  PlayerAnimation() = default;
  explicit PlayerAnimation(engine::Animator* animator) : animator_(animator) {}

  void WalkAnimation();
  void RunAnimation();
  void SwimAnimation();
  void SwimIdleAnimation();
  void IdleAnimation();
  void BiteLowAnimation();

  bool GetBool(int id) const { return animator_ && animator_->GetBool(id); }
  engine::Animator* animator() const { return animator_.get(); }

 private:
  void Set(std::initializer_list<int> on, std::initializer_list<int> off);
  engine::Ref<engine::Animator> animator_;
};

}  // namespace game

// PoseAnimator: poses the joints under its object (child objects found by name, at any depth)
// from the clip of the state its Animator plays, cross-fading between clips over the
// Animator's own transition. A clip's rotation applies on top of the joint's rest rotation.
// Joints that only show (legs, tail) are posed only when `drawPoses` is on (the desktop turns
// it on); carrier joints, and the objects that follow them, are posed in every run, so what a
// jaw holds is in the same place headless and in a window. While a follower has children (the
// jaw holds prey) the set's holding clip is laid over the state's, faded in and out.
#pragma once

#include <vector>

#include "engine/animation/pose_set.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {

class Animator;

class PoseAnimator final : public Component {
 public:
  static bool drawPoses;  // off headless

  void SetPoses(PoseSet::Ptr set);
  // Keeps `follower` at the joint's pose with this local offset, every frame (a carrier use).
  void Follow(GameObject* follower, std::string_view joint, Vector3 offset);

  void Start() override;
  void LateUpdate() override;

 private:
  struct Bound {
    Ref<GameObject> joint;
    Quaternion rest = math::kIdentity;
    Quaternion pose = math::kIdentity;  // rotation this frame, before the rest
    Vector3 restPlace{0.0f};
    Vector3 shift{0.0f};  // this frame's move from the rest place
    bool touched = false;
  };
  struct Follower {
    Ref<GameObject> follower;
    int joint;
    Vector3 offset;
  };
  void Bind();
  void Apply(const PoseClip& clip, float time, float weight);
  bool Holding() const;

  PoseSet::Ptr set_;
  Ref<Animator> animator_;
  std::vector<Bound> joints_;  // parallel to set_->joints
  std::vector<Follower> followers_;
  bool bound_ = false;
  bool anyCarrier_ = false;
  float holdWeight_ = 0.0f;
  float holdTime_ = 0.0f;  // seconds since the hold began
};

}  // namespace engine

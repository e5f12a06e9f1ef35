/*
 * Turns the state clips of the Animator's layer 0 into local rotations and positions on child
 * joints, once a frame in LateUpdate. Bind looks up the set's joints and stores their rest
 * transforms. Apply then builds a pose and shift per joint in memory, from the current state, then
 * a transition's target, then the holding clip. Transforms are written only once these are
 * combined, and followers are placed last. Track and follower indices go straight into joints_, so
 * it must stay parallel to the set's joints.
 */
#include "engine/animation/pose_animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Tests all direct children before going deeper, so a child wins over a same-named grandchild
// under an earlier sibling. The starting transform itself is never tested.
Transform* FindDeep(Transform& t, const std::string& name) {
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* c = t.GetChild(i);
    if (c->gameObject().name() == name) return c;
  }
  for (int i = 0; i < t.childCount(); ++i)
    if (Transform* found = FindDeep(*t.GetChild(i), name)) return found;
  return nullptr;
}

constexpr float kHoldFade = 0.15f;  // seconds to open into, or close out of, the holding pose
constexpr float kHoldCycle = 1.0f;  // seconds per loop of a looping holding clip

// At normalised time 2.25 a looping clip samples at 0.25, while a one-shot holds at 1.
float ClipTime(const PoseClip& clip, float normalizedTime) {
  if (!clip.loop) return std::clamp(normalizedTime, 0.0f, 1.0f);
  return normalizedTime - std::floor(normalizedTime);
}

}  // namespace

bool PoseAnimator::drawPoses = false;

void PoseAnimator::SetPoses(PoseSet::Ptr set) {
  set_ = std::move(set);
  bound_ = false;
}

// Needs SetPoses first: without a set, or with a joint name the set lacks, nothing is added.
void PoseAnimator::Follow(GameObject* follower, std::string_view joint, Vector3 offset) {
  if (!set_ || !follower) return;
  for (size_t i = 0; i < set_->joints.size(); ++i)
    if (set_->joints[i] == joint) followers_.push_back({Ref<GameObject>(follower), int(i), offset});
}

void PoseAnimator::Start() { Bind(); }

void PoseAnimator::Bind() {
  bound_ = true;
  joints_.clear();
  animator_ = Ref<Animator>(GetComponent<Animator>());
  if (!set_) return;
  anyCarrier_ = std::find(set_->carrier.begin(), set_->carrier.end(), true) != set_->carrier.end();
  for (size_t j = 0; j < set_->joints.size(); ++j) {
    const std::string& name = set_->joints[j];
    Bound b;
    if (Transform* t = FindDeep(transform(), name)) {
      t->setDrawnPose(!set_->carrier[j]);
      b.joint = Ref<GameObject>(&t->gameObject());
      // Rest is whatever the joint's local transform holds now, and every later pose is applied
      // relative to it.
      b.rest = t->localRotation();
      b.restPlace = t->localPosition();
    }
    // A joint that was not found is still pushed, with an empty ref, so that indices stay aligned;
    // the write loop skips it.
    joints_.push_back(b);
  }
}

void PoseAnimator::Apply(const PoseClip& clip, float time, float weight) {
  float t = ClipTime(clip, time);
  for (const PoseTrack& track : clip.tracks) {
    size_t j = size_t(track.joint);
    if (!drawPoses && !set_->carrier[j]) continue;
    Bound& b = joints_[j];
    Quaternion q = track.Sample(t);
    // The first clip to touch a joint this frame blends from identity, a later one from the pose
    // so far. With a transition at weight 0.25, the joint ends a quarter of the way from the
    // current clip's rotation to the next one's.
    b.pose = b.touched ? glm::slerp(b.pose, q, weight) : glm::slerp(math::kIdentity, q, weight);
    b.shift = b.touched ? glm::mix(b.shift, track.shift, weight) : track.shift * weight;
    b.touched = true;
  }
}

bool PoseAnimator::Holding() const {
  for (const Follower& f : followers_)
    if (const GameObject* go = f.follower.get(); go && go->transform().childCount() > 0) return true;
  return false;
}

void PoseAnimator::LateUpdate() {
  if (!set_) return;
  if (!bound_) Bind();
  if (!drawPoses && !anyCarrier_) return;  // nothing headless depends on
  Animator* a = animator_.get();
  if (!a || !a->controller()) return;
  for (Bound& b : joints_) {
    b.pose = math::kIdentity;
    b.shift = Vector3(0.0f);
    b.touched = false;
  }
  AnimatorStateInfo now = a->GetCurrentAnimatorStateInfo(0);
  if (const PoseClip* clip = set_->ForState(now.shortNameHash)) Apply(*clip, now.normalizedTime, 1.0f);
  if (a->IsInTransition(0)) {
    AnimatorStateInfo next = a->GetNextAnimatorStateInfo(0);
    float w = std::clamp(a->GetAnimatorTransitionInfo(0).normalizedTime, 0.0f, 1.0f);
    const PoseClip* clip = set_->ForState(next.shortNameHash);
    if (clip) {
      Apply(*clip, next.normalizedTime, w);
    } else {
      for (Bound& b : joints_) {  // fading into a state without a clip
        b.pose = glm::slerp(b.pose, math::kIdentity, w);
        b.shift *= 1.0f - w;
      }
    }
  }
  if (set_->holdClip >= 0) {
    // With a frame of 0.05 s the step is a third, so the holding pose opens fully in three frames.
    const float step = Time::deltaTime() / kHoldFade;
    const bool holding = Holding();
    holdWeight_ = std::clamp(holdWeight_ + (holding ? step : -step), 0.0f, 1.0f);
    // Time drops to zero on release, so the fade-out blends away from the start of the holding
    // clip.
    holdTime_ = holding ? holdTime_ + Time::deltaTime() : 0.0f;
    if (holdWeight_ > 0.0f) Apply(set_->clips[size_t(set_->holdClip)], holdTime_ / kHoldCycle, holdWeight_);
  }
  for (size_t j = 0; j < joints_.size(); ++j) {
    if (!drawPoses && !set_->carrier[j]) continue;
    GameObject* go = joints_[j].joint.get();
    if (!go) continue;
    go->transform().setLocalRotation(joints_[j].rest * joints_[j].pose);
    // Positions are written only if some clip in the set has a shift; otherwise they stay as other
    // code left them.
    if (set_->anyShift) go->transform().setLocalPosition(joints_[j].restPlace + joints_[j].shift);
  }
  // This must come after the joints are written, because it reads their new world pose.
  for (const Follower& f : followers_) {
    GameObject* go = f.follower.get();
    GameObject* joint = joints_[size_t(f.joint)].joint.get();
    if (!go || !joint) continue;
    const Transform& jt = joint->transform();
    go->transform().setPosition(jt.TransformPoint(f.offset));
    go->transform().setRotation(jt.rotation());
  }
}

}  // namespace engine

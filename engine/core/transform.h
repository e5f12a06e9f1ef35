// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
// Every object has exactly one, created with it. Local values are stored; world values are
// composed through the parent chain on demand, the world matrix only again once something up
// the chain changed.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { World, Self };

// What a system that follows world poses (physics) keeps on a transform it follows. The
// transform clears `transform` when it dies first.
struct PoseFollow {
  Transform* transform = nullptr;
};

class Transform final : public Component {
 public:
  ~Transform() override;
  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(const Vector3& p) { localPosition_ = p; Touch(); }
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(const Quaternion& q) { localRotation_ = glm::normalize(q); Touch(); }
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(const Vector3& s) { localScale_ = s; Touch(); }
  Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
  void setLocalEulerAngles(const Vector3& e) { setLocalRotation(math::Euler(e)); }

  Vector3 position() const;
  void setPosition(const Vector3& p);
  Quaternion rotation() const;
  void setRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
  void setEulerAngles(const Vector3& e) { setRotation(math::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * math::kForward; }
  Vector3 up() const { return rotation() * math::kUp; }
  Vector3 right() const { return rotation() * math::kRight; }
  void setForward(const Vector3& f) { setRotation(math::LookRotation(f)); }

  Matrix4 localToWorldMatrix() const;  // main thread only: it keeps what it composed
  // The same matrix, bit for bit, from any thread while nothing writes transforms: it reads
  // what localToWorldMatrix kept where that is still current and keeps nothing itself.
  Matrix4 localToWorldMatrixReadOnly() const;
  // Asks the cache for what a pose or world-matrix read of this transform touches: a loop over
  // thousands of far-apart transforms calls it a few items ahead so their misses overlap.
  void Prefetch() const {
    __builtin_prefetch(&localPosition_);
    __builtin_prefetch(&chainSerial_);
    __builtin_prefetch(&worldMatrix_[3]);
  }
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vector3& d, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = math::kUp);
  void LookAt(const Transform& target, const Vector3& worldUp = math::kUp) { LookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // nullptr when out of range
  Transform* Find(std::string_view nameOrPath) const;  // direct children; "a/b" walks down; inactive too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  void DetachChildren();
  const std::vector<Transform*>& children() const { return children_; }

  // Bumped on every change of this transform's local values (physics uses it to re-sync).
  uint64_t version() const { return version_; }

  // Change tracking for the one system that follows world poses (physics), so it need not
  // look at what did not move. A followed transform is listed in Moved() once after anything
  // that can move it in the world (its own local values, an ancestor's, a new parent, its
  // object's layer) until the follower clears the list; starting to follow lists it too.
  PoseFollow* follow() const { return follow_; }
  void setFollow(PoseFollow* f);  // nullptr: no longer followed
  static std::vector<Transform*>& Moved();
  static void ClearMoved();
  void ListMoved();  // only this transform (e.g. its object's layer changed)

  // A pose only drawing sets (a limb that a window animates and a headless run leaves at rest):
  // the state hash leaves it out.
  bool drawnPose() const { return drawnPose_; }
  void setDrawnPose(bool on) { drawnPose_ = on; }

 private:
  friend class GameObject;
  friend class Engine;
  friend bool SceneOrderBefore(const GameObject& a, const GameObject& b);
  void Touch() {
    ++version_;
    if (followedBelow_ != 0) MarkMoved();
  }
  void MarkMoved();
  void AddFollowedCount(int delta);  // on this transform and its ancestors
  void RefreshFollowedChildren();
  void Unlist();
  int OrderIndex() const;  // its place among its siblings (or the roots), cached per hierarchy change
  // Renewed whenever this transform or an ancestor changed since it was last asked (or it has
  // another parent): world values kept under an unchanged serial are still right.
  uint64_t ChainSerial() const;
  Matrix4 WorldMatrixAt(uint64_t serial) const;
  Matrix4 LocalMatrix() const;
  bool KeptSerialCurrent() const;  // ChainSerial() would return chainSerial_ unchanged

  // Grouped by who reads them, so that each use touches as few cache lines as it can: poses
  // and change checks, then moves, then the kept world matrix; the hierarchy's lists last.
  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  uint64_t version_ = 0;
  int followedBelow_ = 0;  // followed transforms in this subtree, itself included
  PoseFollow* follow_ = nullptr;
  int movedIndex_ = -1;    // in Moved(), or -1
  static inline uint64_t lastSerial_ = 0;
  mutable uint64_t chainSerial_ = 0, seenVersion_ = 0, seenParentSerial_ = 0;
  mutable uint64_t worldMatrixSerial_ = 0;
  mutable Matrix4 worldMatrix_{1.0f};
  std::vector<Transform*> children_;
  // The children with followed transforms below, in child order: a move walks only these (an
  // NPC's followed colliders sit among many drawn parts).
  std::vector<Transform*> followedChildren_;
  mutable int orderIndex_ = 0;
  mutable uint64_t orderEpoch_ = 0;
  bool drawnPose_ = false;
};

// GameObject's templates that walk the hierarchy (declared in game_object.h).
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_->childCount(); ++i)
    if (T* t = transform_->GetChild(i)->gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0; i < transform_->childCount(); ++i)
    for (T* t : transform_->GetChild(i)->gameObject().template GetComponentsInChildren<T>(includeInactive))
      out.push_back(t);
  return out;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().template GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine

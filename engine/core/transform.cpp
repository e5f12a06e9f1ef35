/*
 * Stores a pose relative to the parent and derives world values by recursing up parent_. World
 * setters convert into parent space and go through the local setters, whose Touch bumps version_
 * and lists followed transforms below as moved. World matrices are cached under a serial that
 * ChainSerial renews when the chain changes, so it must run before WorldMatrixAt trusts the kept
 * parent serials. Reparenting and reordering keep three things in step: children_, the
 * followedBelow_ counts and the followedChildren_ shortcuts that MarkMoved walks.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_order.h"

namespace engine {

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& p) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quaternion& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  // Scales multiply per axis and ignore rotation: a parent of (2,1,1) over a local (3,1,1) gives
  // (6,1,1), even if the child is turned.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

uint64_t Transform::ChainSerial() const {
  const uint64_t above = parent_ ? parent_->ChainSerial() : 0;
  // Serials come from one shared counter, so a different parent also shows up as a different
  // number. If a grandparent moves, it takes a new serial, its child sees that in `above` and
  // renews too, and so on down to here. Zero means never asked, and stands for "no parent" in
  // seenParentSerial_.
  if (chainSerial_ == 0 || version_ != seenVersion_ || above != seenParentSerial_) {
    chainSerial_ = ++lastSerial_;
    seenVersion_ = version_;
    seenParentSerial_ = above;
  }
  return chainSerial_;
}

// ChainSerial runs first because it refreshes seenParentSerial_ along the whole chain, which
// WorldMatrixAt then passes upward without checking again.
Matrix4 Transform::localToWorldMatrix() const { return WorldMatrixAt(ChainSerial()); }

Matrix4 Transform::LocalMatrix() const {
  return glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(Matrix4(1.0f), localScale_);
}

// `serial` is this transform's current chain serial, and its parent's is seenParentSerial_.
Matrix4 Transform::WorldMatrixAt(uint64_t serial) const {
  if (worldMatrixSerial_ == serial) return worldMatrix_;
  const Matrix4 local = LocalMatrix();
  worldMatrix_ = parent_ ? parent_->WorldMatrixAt(seenParentSerial_) * local : local;
  worldMatrixSerial_ = serial;
  return worldMatrix_;
}

bool Transform::KeptSerialCurrent() const {
  if (chainSerial_ == 0 || version_ != seenVersion_) return false;
  if (!parent_) return seenParentSerial_ == 0;
  // The parent's serial can match and still be stale if something above it changed since it was
  // last asked, so the check continues to the root.
  return parent_->chainSerial_ == seenParentSerial_ && parent_->KeptSerialCurrent();
}

Matrix4 Transform::localToWorldMatrixReadOnly() const {
  // Matching serials only show that the matrix belongs to the last serial given out;
  // KeptSerialCurrent shows that nothing has moved since. Otherwise it composes upward until an
  // ancestor's kept matrix is current.
  if (worldMatrixSerial_ == chainSerial_ && KeptSerialCurrent()) return worldMatrix_;
  const Matrix4 local = LocalMatrix();
  return parent_ ? parent_->localToWorldMatrixReadOnly() * local : local;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  Vector3 local = localRotation_ * (localScale_ * p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // Undoes the chain from the root down, then here in the reverse order of TransformPoint:
  // translation, rotation, scale. An axis with zero scale has no inverse and yields 0 instead of
  // infinity.
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = glm::inverse(localRotation_) * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::Translate(const Vector3& d, Space space) {
  setPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& e, Space space) {
  Quaternion q = math::Euler(e);
  // Multiplying on the right turns about the object's own axes; the world case multiplies on the
  // left of the world rotation.
  if (space == Space::Self) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion q = math::AngleAxis(degrees, axis);
  if (space == Space::Self) setLocalRotation(localRotation_ * q);
  else setRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = math::AngleAxis(degrees, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 d = worldPoint - position();
  // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (math::SqrMagnitude(d) < 1e-12f) return;
  setRotation(math::LookRotation(d, worldUp));
}

void Transform::SetParent(Transform* np, bool worldPositionStays) {
  if (np == parent_) return;
  if (np && np->IsChildOf(*this)) return;  // would make a cycle
  // Read before any link changes, since these compose through parent_.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  Engine& e = Engine::Get();
  detail::HierarchyChanged();
  if (parent_) {
    std::erase(parent_->children_, this);
    if (followedBelow_ != 0) parent_->RefreshFollowedChildren();
  } else {
    e.RootRemoved(&gameObject());
  }
  // AddFollowedCount walks up from the old parent, so the subtree's count has to leave before
  // parent_ is reassigned and join the new ancestors afterwards. Both refreshes of the direct
  // parent's list wait until children_ has been edited, as they rebuild from it.
  if (parent_ && followedBelow_ != 0) parent_->AddFollowedCount(-followedBelow_);
  parent_ = np;
  if (parent_ && followedBelow_ != 0) parent_->AddFollowedCount(followedBelow_);
  if (parent_) {
    parent_->children_.push_back(this);
    if (followedBelow_ != 0) parent_->RefreshFollowedChildren();
    // Persistence belongs to the root's tree.
  } else {
    e.RootAdded(&gameObject());
  }
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // Under a parent with zero scale on an axis no local scale can restore the world one, so the
    // world value is stored as the local one.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
    setLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
  }
  // With worldPositionStays false no setter has run, yet the new parent can still move the subtree
  // in the world, so followers must be told here.
  Touch();
  gameObject().RefreshActiveInHierarchy(parent_ ? parent_->gameObject().activeInHierarchy() : true);
}

// ---- change tracking for the pose follower -------------------------------------------------

std::vector<Transform*>& Transform::Moved() {
  static std::vector<Transform*> moved;
  return moved;
}

void Transform::ClearMoved() {
  // A transform whose index stayed at 0 or above would count as listed and never be added again.
  for (Transform* t : Moved()) t->movedIndex_ = -1;
  Moved().clear();
}

void Transform::ListMoved() {
  if (!follow_ || movedIndex_ >= 0) return;
  movedIndex_ = static_cast<int>(Moved().size());
  Moved().push_back(this);
}

// A listed transform has every followed transform below it listed already: the walk stops there.
void Transform::MarkMoved() {
  if (follow_) {
    if (movedIndex_ >= 0) return;
    ListMoved();
  }
  for (Transform* c : followedChildren_) c->MarkMoved();
}

void Transform::AddFollowedCount(int delta) {
  for (Transform* t = this; t; t = t->parent_) {
    const bool was = t->followedBelow_ != 0;
    t->followedBelow_ += delta;
    // The parent's shortcut list changes only when a count crosses zero: going from 0 to 1 adds
    // this child, 1 to 2 changes nothing.
    if (t->parent_ && was != (t->followedBelow_ != 0)) t->parent_->RefreshFollowedChildren();
  }
}

void Transform::RefreshFollowedChildren() {
  followedChildren_.clear();
  for (Transform* c : children_)
    if (c->followedBelow_ != 0) followedChildren_.push_back(c);
}

void Transform::setFollow(PoseFollow* f) {
  if (f == follow_) return;
  if (follow_) follow_->transform = nullptr;
  // Counts change only between followed and not followed; swapping one follower for another leaves
  // them alone.
  if (!follow_ && f) AddFollowedCount(1);
  if (follow_ && !f) AddFollowedCount(-1);
  follow_ = f;
  if (f) {
    f->transform = this;
    // Must come after follow_ is set, because ListMoved ignores a transform without a follower.
    ListMoved();
  } else if (movedIndex_ >= 0) {
    Unlist();
  }
}

void Transform::Unlist() {
  auto& moved = Moved();
  // Fills the gap with the last entry, so the order of Moved() is not kept. If this is the last
  // entry itself, its index is rewritten and then cleared, which is why -1 is set at the end.
  Transform* last = moved.back();
  moved[static_cast<size_t>(movedIndex_)] = last;
  last->movedIndex_ = movedIndex_;
  moved.pop_back();
  movedIndex_ = -1;
}

Transform::~Transform() {
  if (follow_) follow_->transform = nullptr;
  // Moved() holds raw pointers, so a dead transform must not stay in it.
  if (movedIndex_ >= 0) Unlist();
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject().name() != first) continue;
    if (slash == std::string_view::npos) return c;
    // Siblings may share a name: for "a/b", if the first "a" has no "b", the search goes on to the
    // next "a".
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>();
  if (!parent_) {
    const auto& roots = Engine::Get().roots();
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    Engine& e = Engine::Get();
    e.RootRemoved(&gameObject());
    e.RootAdded(&gameObject(), std::max(0, index));
    return;
  }
  auto& list = parent_->children_;
  detail::HierarchyChanged();
  std::erase(list, this);
  // The index counts places after removal, so it is the final position: in [a,b,c], moving a to 2
  // leaves [b,c] and gives [b,c,a]. SetAsLastSibling passes 3 here and is clamped to 2.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  if (followedBelow_ != 0) parent_->RefreshFollowedChildren();
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : static_cast<int>(Engine::Get().roots().size()));
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

void Transform::DetachChildren() {
  // Iterates over a copy because SetParent erases each child from children_.
  for (Transform* c : std::vector<Transform*>(children_)) c->SetParent(nullptr, true);
}

}  // namespace engine

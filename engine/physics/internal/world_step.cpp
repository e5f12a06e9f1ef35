// The physics step: Transforms moved by game code go to Bullet, Bullet steps, dynamic bodies
// come back to their Transforms, then the touching pairs are diffed (contact_events.cpp).
#include <algorithm>
#include <chrono>

#include "engine/core/game_object.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/transform_keys.h"
#include "engine/physics/internal/world_impl.h"

namespace engine::detail {
namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
}  // namespace

void WorldImpl::Step(float dt) {
  auto start = Clock::now();
  SyncTransforms(true);
  for (BodyState* b : bodies_)
    if (b->inWorld && !b->kinematic) b->preStepVelocity = ToVec(b->body->getLinearVelocity());
  auto raw = Clock::now();
  world_->stepSimulation(dt, 0, dt);
  lastRawSeconds = Seconds(Clock::now() - raw);
  WriteBack();
  CollectPairs();
  DiffAndDispatch();
  lastStepSeconds = Seconds(Clock::now() - start);
}

namespace {
// Puts list indices in ascending order: the order in which bodies reach Bullet's broadphase
// shapes its tree, and so the order of the pairs it finds.
void InListOrder(std::vector<uint32_t>& indices, size_t listSize, std::vector<uint8_t>& marks) {
  if (indices.size() < 2) return;
  if (indices.size() * 16 < listSize) {
    std::sort(indices.begin(), indices.end());
    return;
  }
  marks.assign(listSize, 0);
  for (uint32_t i : indices) marks[i] = 1;
  indices.clear();
  for (size_t i = 0; i < listSize; ++i)
    if (marks[i]) indices.push_back(static_cast<uint32_t>(i));
}
}  // namespace

namespace {
// The records a sync visits lie far apart: each is asked for a few items ahead of its visit
// (each stage reading a pointer the one before fetched), so their cache misses overlap.
void FetchFollow(const std::vector<Transform*>& moved, size_t i) {
  constexpr size_t kFollow = 8, kRecords = 4;
  if (i + kFollow < moved.size()) __builtin_prefetch(moved[i + kFollow]->follow());
  if (i + kRecords < moved.size())
    if (const auto* f = static_cast<const Follow*>(moved[i + kRecords]->follow())) {
      __builtin_prefetch(f->body);
      __builtin_prefetch(f->colliders.first());
    }
}

template <class Record>
void FetchRecord(const std::vector<uint32_t>& indices, const std::vector<Record*>& list, size_t i) {
  constexpr size_t kAhead = 4;
  if (i + kAhead >= indices.size()) return;
  const char* r = reinterpret_cast<const char*>(list[indices[i + kAhead]]);
  for (size_t at = 0; at < sizeof(Record); at += 64) __builtin_prefetch(r + at);
}
}  // namespace

void WorldImpl::TakeMoved() {
  ++syncMark_;
  movedStandalone_.clear();
  movedBodies_.clear();
  auto queueBody = [&](BodyState& b) {
    // A body with no solid part is not simulated: joining the world places it afresh.
    if (b.syncMark == syncMark_ || b.children.empty()) return;
    b.syncMark = syncMark_;
    movedBodies_.push_back(static_cast<uint32_t>(b.listIndex));
  };
  const std::vector<Transform*>& moved = Transform::Moved();
  for (size_t i = 0; i < moved.size(); ++i) {
    FetchFollow(moved, i);
    auto* f = static_cast<Follow*>(moved[i]->follow());
    if (!f) continue;
    if (f->body) queueBody(*f->body);
    f->colliders.ForEach([&](ColliderState* s) {
      if (s->role == Role::Child) {
        queueBody(*s->body);  // it may have moved within the body
      } else if (s->role != Role::Out && s->syncMark != syncMark_) {
        s->syncMark = syncMark_;
        movedStandalone_.push_back(static_cast<uint32_t>(s->listIndex));
      }
    });
  }
  Transform::ClearMoved();
  InListOrder(movedStandalone_, standalone_.size(), scanMarks_);
  InListOrder(movedBodies_, bodies_.size(), scanMarks_);
}

// Only what moved since the last sync: unmoved records cost nothing.
void WorldImpl::SyncTransforms(bool beforeStep) {
  TakeMoved();
  if (movedStandalone_.empty() && movedBodies_.empty()) return;
  rehome_.clear();
  for (size_t i = 0; i < movedStandalone_.size(); ++i) {
    FetchRecord(movedStandalone_, standalone_, i);
    if (ColliderState* s = standalone_[movedStandalone_[i]]; !SyncStandalone(*s, beforeStep)) rehome_.push_back(s);
  }
  for (size_t i = 0; i < movedBodies_.size(); ++i) {
    FetchRecord(movedBodies_, bodies_, i);
    SyncBody(*bodies_[movedBodies_[i]], beforeStep);
  }
  for (ColliderState* s : rehome_)
    if (s->role != Role::Out) Rehome(*s);
}

// Copies a moved Transform to a standalone collider. False when it must be relinked instead
// (its scale or layer changed, or reparenting gave it another body).
bool WorldImpl::SyncStandalone(ColliderState& s, bool beforeStep) {
  if (s.collider->gameObject().layer() != s.layer) return false;  // rejoins under the layer matrix
  Transform& t = *s.transform;
  ChainKeys k = WalkChain(&t, nullptr);
  if (k.pose == s.poseKey) return true;
  if (k.structure != s.structKey && ResolveBody(*s.collider) != s.owner) return false;
  if (t.lossyScale() != s.builtScale) return false;
  s.poseKey = k.pose;
  s.structKey = k.structure;
  btTransform pose = StandalonePose(s);
  s.object->setWorldTransform(pose);
  s.object->setInterpolationWorldTransform(pose);
  // Bullet refreshes active objects itself during the step; static ones only when told.
  if (!beforeStep || s.role == Role::Static || s.role == Role::StaticTrigger) world_->updateSingleAabb(s.object.get());
  return true;
}

void WorldImpl::SyncBody(BodyState& b, bool beforeStep) {
  Transform& t = b.rb->transform();
  if (b.inWorld && b.rb->gameObject().layer() != b.layer) {
    RebuildLayout(b);
    return;
  }
  ChainKeys k = WalkChain(&t, nullptr);
  bool layoutMoved = false;
  for (ColliderState* s : b.children) {
    Transform& ct = s->collider->transform();
    if (&ct == &t) continue;  // on the body's own object: only its centre moves it, and that rebuilds at once
    ChainKeys ck = WalkChain(&ct, &t);
    if (!ck.reachedStop) rehome_.push_back(s);  // moved out from under the body
    else if (ck.pose != s->poseKey) layoutMoved = true;
  }
  if (k.pose == b.poseKey && !layoutMoved) return;
  if (layoutMoved || t.lossyScale() != b.builtScale) {
    RebuildLayout(b);
    return;
  }
  btTransform pose = ToBt(t.position(), t.rotation()) * Translation(b.com);
  b.body->setWorldTransform(pose);
  if (!b.kinematic) {
    b.body->setInterpolationWorldTransform(pose);
    b.body->activate(true);
  }  // a kinematic body keeps its last step's pose there: Bullet turns the move into its velocity
  b.lastPose = pose;
  b.poseKey = k.pose;
  if (b.inWorld && !beforeStep) world_->updateSingleAabb(b.body.get());
}

void WorldImpl::WriteBack() {
  for (BodyState* b : bodies_) {
    if (!b->inWorld || b->kinematic || !b->body->isActive()) continue;
    const btTransform& w = b->body->getWorldTransform();
    if (w == b->lastPose) continue;
    b->lastPose = w;
    Quaternion q = ToQuat(w.getRotation());
    Transform& t = b->rb->transform();
    t.setPosition(ToVec(w.getOrigin()) - q * b->com);
    t.setRotation(q);
    b->poseKey = WalkChain(&t, nullptr).pose;
  }
}

}  // namespace engine::detail

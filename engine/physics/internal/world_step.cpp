// The physics step: Transforms moved by game code go to Bullet, Bullet steps, dynamic bodies
// come back to their Transforms, then the touching pairs are diffed (contact_events.cpp).
#include <algorithm>
#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/worker_pool.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/transform_keys.h"
#include "engine/physics/internal/world_impl.h"

namespace engine::detail {
namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
constexpr int kSyncGrain = 256;  // moved records per worker chunk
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

// Only what moved since the last sync: unmoved records cost nothing. What each record needs is
// worked out on the worker pool (chain walks and poses read transforms and write only the
// record); Bullet is told afterwards on this thread, in list order, as one pass would.
void WorldImpl::SyncTransforms(bool beforeStep) {
  TakeMoved();
  if (movedStandalone_.empty() && movedBodies_.empty()) return;
  rehome_.clear();
  standaloneSyncs_.resize(movedStandalone_.size());
  bodySyncs_.resize(movedBodies_.size());
  WorkerPool::Get().ParallelFor(static_cast<int>(movedStandalone_.size()), kSyncGrain, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      FetchRecord(movedStandalone_, standalone_, size_t(i));
      standaloneSyncs_[size_t(i)] = PlanStandalone(*standalone_[movedStandalone_[size_t(i)]], beforeStep);
    }
  });
  WorkerPool::Get().ParallelFor(static_cast<int>(movedBodies_.size()), kSyncGrain, [&](int begin, int end) {
    for (int i = begin; i < end; ++i) {
      FetchRecord(movedBodies_, bodies_, size_t(i));
      bodySyncs_[size_t(i)] = PlanBody(*bodies_[movedBodies_[size_t(i)]], beforeStep);
    }
  });
  for (size_t i = 0; i < movedStandalone_.size(); ++i) {
    const StandaloneSync& p = standaloneSyncs_[i];
    if (p.verdict == SyncVerdict::Relink) rehome_.push_back(standalone_[movedStandalone_[i]]);
    else if (p.verdict == SyncVerdict::Pose) ApplyStandalone(p);
  }
  for (size_t i = 0; i < movedBodies_.size(); ++i) {
    const BodySync& p = bodySyncs_[i];
    if (p.verdict == SyncVerdict::Pose) ApplyBody(p);
    else if (p.verdict == SyncVerdict::Serial) SyncBody(*bodies_[movedBodies_[i]], beforeStep);
  }
  for (ColliderState* s : rehome_)
    if (s->role != Role::Out) Rehome(*s);
}

// Worker side of SyncStandalone: reads the transform chain, writes only the record's keys.
WorldImpl::StandaloneSync WorldImpl::PlanStandalone(ColliderState& s, bool beforeStep) const {
  StandaloneSync p;
  if (s.collider->gameObject().layer() != s.layer) return p;  // rejoins under the layer matrix
  const Transform& t = *s.transform;
  ChainKeys k = WalkChain(&t, nullptr);
  p.verdict = SyncVerdict::Unmoved;
  if (k.pose == s.poseKey) return p;
  p.verdict = SyncVerdict::Relink;
  if (k.structure != s.structKey && ResolveBody(*s.collider) != s.owner) return p;
  if (t.lossyScale() != s.builtScale) return p;
  s.poseKey = k.pose;
  s.structKey = k.structure;
  p.verdict = SyncVerdict::Pose;
  p.pose = StandalonePose(s);
  p.object = s.object.get();
  // Bullet refreshes active objects itself during the step; static ones only when told.
  p.updateAabb = !beforeStep || s.role == Role::Static || s.role == Role::StaticTrigger;
  return p;
}

void WorldImpl::ApplyStandalone(const StandaloneSync& p) {
  p.object->setWorldTransform(p.pose);
  p.object->setInterpolationWorldTransform(p.pose);
  if (p.updateAabb) world_->updateSingleAabb(p.object);
}

// Copies a moved Transform to a standalone collider. False when it must be relinked instead
// (its scale or layer changed, or reparenting gave it another body).
bool WorldImpl::SyncStandalone(ColliderState& s, bool beforeStep) {
  const StandaloneSync p = PlanStandalone(s, beforeStep);
  if (p.verdict == SyncVerdict::Pose) ApplyStandalone(p);
  return p.verdict == SyncVerdict::Pose || p.verdict == SyncVerdict::Unmoved;
}

// Worker side of SyncBody for a plain move; anything that relinks or rebuilds is left to it.
WorldImpl::BodySync WorldImpl::PlanBody(BodyState& b, bool beforeStep) {
  BodySync p;
  const Transform& t = b.rb->transform();
  if (b.inWorld && b.rb->gameObject().layer() != b.layer) return p;
  ChainKeys k = WalkChain(&t, nullptr);
  bool layoutMoved = false;
  for (const ColliderState* s : b.children) {
    const Transform& ct = *s->transform;
    if (&ct == &t) continue;
    ChainKeys ck = WalkChain(&ct, &t);
    if (!ck.reachedStop) return p;
    if (ck.pose != s->poseKey) layoutMoved = true;
  }
  if (k.pose == b.poseKey && !layoutMoved) {
    p.verdict = SyncVerdict::Unmoved;
    return p;
  }
  if (layoutMoved || t.lossyScale() != b.builtScale) return p;
  return PlainMove(b, t, k.pose, beforeStep);
}

// A body's new pose, taken as synced: what is left is telling Bullet.
WorldImpl::BodySync WorldImpl::PlainMove(BodyState& b, const Transform& t, uint64_t poseKey, bool beforeStep) {
  BodySync p;
  p.verdict = SyncVerdict::Pose;
  p.pose = ToBt(t.position(), t.rotation()) * Translation(b.com);
  p.body = b.body.get();
  p.kinematic = b.kinematic;
  p.updateAabb = b.inWorld && !beforeStep;
  b.lastPose = p.pose;
  b.poseKey = poseKey;
  return p;
}

void WorldImpl::ApplyBody(const BodySync& p) {
  p.body->setWorldTransform(p.pose);
  if (!p.kinematic) {
    p.body->setInterpolationWorldTransform(p.pose);
    p.body->activate(true);
  }  // a kinematic body keeps its last step's pose there: Bullet turns the move into its velocity
  if (p.updateAabb) world_->updateSingleAabb(p.body);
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
    Transform& ct = *s->transform;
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
  ApplyBody(PlainMove(b, t, k.pose, beforeStep));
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

// One navigation frame (AfterUpdate):
//   1. obstacle changes are carved into the tile cache (all touched tiles rebuilt now);
//   2. each agent: off-mesh agents try to place themselves, agents whose transform was moved
//      from outside follow the move (see navmesh_agent.h), broken corridors are re-planned,
//      and the crowd gets the agent's speed (capped for arrival braking), acceleration and
//      area filter;
//   3. the planner spends its budget on queued destinations;
//   4. the crowd steps (skipped while game time is paused);
//   5. each agent reads its new position, velocity and remaining distance back and writes its
//      transform: the reading and the arithmetic on worker threads (each agent its own), the
//      writes after, in agent order (physics follows moved transforms in the order they moved).
#include "engine/navigation/navigation_system.h"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "engine/navigation/internal/crowd.h"
#include "engine/navigation/internal/nav_world.h"
#include "engine/navigation/internal/obstacle_shape.h"
#include "engine/navigation/internal/path_planner.h"
#include "engine/navigation/navmesh_agent.h"
#include "engine/navigation/navmesh_obstacle.h"

namespace engine {
namespace {

constexpr int kInitialCrowd = 64;
constexpr float kArriveTolerance = 0.01f;   // metres short of the stopping distance that count as there
constexpr float kBrakeShare = 0.8f;         // of the acceleration, kept in hand when braking
constexpr float kMovedFromOutside = 1e-3f;  // metres the transform may drift before it counts as a move
constexpr float kTeleportDistance = 2.0f;   // metres; longer outside moves re-place the agent
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kReadBackGrain = 256;  // agents per worker chunk

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

struct NavigationSystem::Impl {
  std::vector<NavMeshAgent*> agents;
  std::vector<NavMeshObstacle*> obstacles;
  std::vector<dtObstacleRef> removals;  // uncarvings the cache could not take yet
  std::unique_ptr<nav::Crowd> crowd;
  nav::PathPlanner planner;
  double frameSeconds = 0, rawSeconds = 0;
  std::vector<dtPolyRef> scratch;

  // One agent's read-back, worked out ahead of the writes. Agents the workers leave `serial`
  // (off the crowd's track, a parent above them) take the one-by-one path instead.
  struct Readout {
    bool serial = true;
    bool turn = false;
    Quaternion from = math::kIdentity, to = math::kIdentity;  // the rotation read, and the one to write
  };
  std::vector<Readout> readouts;

  static detail::NavAgentState& S(NavMeshAgent* a) { return a->state_; }
  static detail::NavObstacleState& S(NavMeshObstacle* o) { return o->state_; }

  // ---- agents on and off the mesh ------------------------------------------------------

  static Vector3 NavPointOf(NavMeshAgent* a) { return a->transform().position() - Vector3{0.0f, a->baseOffset, 0.0f}; }

  dtCrowdAgentParams ParamsFor(NavMeshAgent* a, float speed) {
    return nav::Crowd::Params(std::max(a->height, 0.1f), speed, std::max(a->acceleration, 0.0f),
                              crowd->FilterSlot(a->areaMask));
  }

  bool EnsureCrowd(const nav::NavWorld& w) {
    if (crowd) return true;
    crowd = std::make_unique<nav::Crowd>();
    if (crowd->Init(w.mesh(), w.settings().agentRadius, kInitialCrowd)) return true;
    Log::Error("Navigation: could not create the crowd");
    crowd.reset();
    return false;
  }

  // Rebuilds the crowd at twice the size; paths are planned again.
  bool Grow(const nav::NavWorld& w) {
    auto bigger = std::make_unique<nav::Crowd>();
    if (!bigger->Init(w.mesh(), w.settings().agentRadius, crowd->capacity() * 2)) {
      Log::Error("Navigation: could not grow the crowd");
      return false;
    }
    planner.Clear();
    std::swap(crowd, bigger);
    for (NavMeshAgent* a : agents) {
      detail::NavAgentState& s = S(a);
      if (s.crowdIndex < 0) continue;
      const float* pos = bigger->agent(s.crowdIndex)->npos;
      s.crowdIndex = crowd->Add(pos, ParamsFor(a, 0.0f));
      ForgetPushed(s);
      s.hasPath = false;
      if (s.wantsPath) planner.Enqueue(&s);
    }
    return true;
  }

  static void ForgetPushed(detail::NavAgentState& s) {
    s.pushedSpeed = s.pushedAcceleration = s.pushedHeight = -1.0f;
    s.pushedFilter = -1;
  }

  bool Place(const nav::NavWorld& w, NavMeshAgent* a, const Vector3& point) {
    detail::NavAgentState& s = S(a);
    if (!EnsureCrowd(w)) return false;
    dtPolyRef ref = 0;
    Vector3 nearest{0.0f};
    if (!w.Locate(nav::F(point), *crowd->filter(crowd->FilterSlot(a->areaMask)), &ref, nav::F(nearest))) return false;
    int idx = crowd->Add(nav::F(nearest), ParamsFor(a, 0.0f));
    if (idx < 0 && Grow(w)) idx = crowd->Add(nav::F(nearest), ParamsFor(a, 0.0f));
    if (idx < 0) return false;
    const dtCrowdAgent* ag = crowd->agent(idx);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) {
      crowd->Remove(idx);
      return false;
    }
    s.crowdIndex = idx;
    s.position = nav::V(ag->npos);
    s.velocity = Vector3{0.0f};
    s.written = a->transform().position();
    s.remaining = 0.0f;
    ForgetPushed(s);
    return true;
  }

  // Takes the agent off the crowd. With keepDestination its destination survives (the mesh
  // is being replaced); otherwise the path is gone for good.
  void TakeOff(NavMeshAgent* a, bool keepDestination) {
    detail::NavAgentState& s = S(a);
    planner.Cancel(&s);
    if (s.crowdIndex >= 0 && crowd) crowd->Remove(s.crowdIndex);
    s.crowdIndex = -1;
    s.hasPath = false;
    s.truncated = false;
    s.velocity = Vector3{0.0f};
    s.remaining = kInf;
    s.status = NavMeshPathStatus::PathInvalid;
    if (!keepDestination) s.wantsPath = false;
  }

  // A chaser re-aims every frame; while the new target lies in the polygon its path already
  // ends in, the corridor stays and only its end point moves (no search, nothing pending).
  bool MoveTargetWithinEndPolygon(detail::NavAgentState& s, dtPolyRef ref, const Vector3& target) {
    if (!s.hasPath || s.pending || s.truncated) return false;
    dtCrowdAgent* ag = crowd->agent(s.crowdIndex);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->corridor.getLastPoly() != ref || ref != s.targetRef)
      return false;
    const int n = ag->corridor.getPathCount();
    scratch.assign(ag->corridor.getPath(), ag->corridor.getPath() + n);  // setCorridor copies; no aliasing
    ag->corridor.setCorridor(nav::F(target), scratch.data(), n);
    dtVcopy(ag->targetPos, nav::F(target));
    s.target = target;
    return true;
  }

  void Replan(NavMeshAgent* a) {
    detail::NavAgentState& s = S(a);
    s.targetRef = 0;  // found again from the world point when the search begins
    ++s.serial;
    planner.Enqueue(&s);
  }

  bool CorridorBroken(detail::NavAgentState& s) {
    dtCrowdAgent* ag = crowd->agent(s.crowdIndex);
    const dtNavMesh* mesh = nav::NavWorld::current()->mesh();
    const dtPolyRef* path = ag->corridor.getPath();
    for (int i = 0; i < ag->corridor.getPathCount(); ++i)
      if (!mesh->isValidPolyRef(path[i])) return true;
    return !mesh->isValidPolyRef(s.targetRef);
  }

  // ---- the frame ------------------------------------------------------------------------

  void Prepare(const nav::NavWorld& w, NavMeshAgent* a, bool tilesChanged) {
    detail::NavAgentState& s = S(a);
    if (s.crowdIndex < 0) {
      if (!Place(w, a, NavPointOf(a))) return;
      if (s.wantsPath) Replan(a);
    } else if (a->updatePosition &&
               math::SqrMagnitude(a->transform().position() - s.written) > kMovedFromOutside * kMovedFromOutside) {
      if (!FollowOutsideMove(w, a)) return;
    }
    if (tilesChanged && s.hasPath && !s.pending && CorridorBroken(s)) planner.Enqueue(&s);
    PushParams(a);
  }

  // The transform was moved by someone else (physics, game code). A short move slides the
  // agent along the mesh and keeps its path; a long one is a teleport: the agent is placed
  // again there and plans afresh. False when that leaves it off the mesh.
  bool FollowOutsideMove(const nav::NavWorld& w, NavMeshAgent* a) {
    detail::NavAgentState& s = S(a);
    const Vector3 to = NavPointOf(a);
    if (math::SqrMagnitude(to - s.position) <= kTeleportDistance * kTeleportDistance) {
      dtCrowdAgent* ag = crowd->agent(s.crowdIndex);
      ag->corridor.movePosition(nav::F(to), w.query(), crowd->filter(ag->params.queryFilterType));
      dtVcopy(ag->npos, ag->corridor.getPos());
      s.position = nav::V(ag->npos);
      s.written = a->transform().position();
      return true;
    }
    const bool wanted = s.wantsPath;
    TakeOff(a, true);
    if (!Place(w, a, to)) {
      s.wantsPath = false;
      return false;
    }
    if (wanted) Replan(a);
    return true;
  }

  // The crowd's top speed doubles as our brake: it falls off so the agent stops at its
  // stopping distance, and is zero while stopped or arrived.
  void PushParams(NavMeshAgent* a) {
    detail::NavAgentState& s = S(a);
    float cap = std::max(a->speed, 0.0f);
    const float accel = std::max(a->acceleration, 0.0f);
    if (a->isStopped) {
      cap = 0.0f;
    } else if (s.hasPath && !s.pending) {
      const float left = s.remaining - std::max(a->stoppingDistance, 0.0f);
      cap = left <= kArriveTolerance ? 0.0f : std::min(cap, std::sqrt(2.0f * kBrakeShare * accel * left));
    }
    const int slot = crowd->FilterSlot(a->areaMask);
    if (cap == s.pushedSpeed && accel == s.pushedAcceleration && a->height == s.pushedHeight && slot == s.pushedFilter)
      return;
    crowd->SetParams(s.crowdIndex, ParamsFor(a, cap));
    s.pushedSpeed = cap;
    s.pushedAcceleration = accel;
    s.pushedHeight = a->height;
    s.pushedFilter = slot;
  }

  static float Remaining(const dtCrowdAgent* ag, const detail::NavAgentState& s) {
    const float* target = ag->corridor.getTarget();
    float r = 0.0f;
    if (ag->ncorners == 0) {
      r = dtVdist(ag->npos, target);
    } else {
      const float* corner = ag->cornerVerts;
      r = dtVdist(ag->npos, corner);
      for (int i = 1; i < ag->ncorners; ++i, corner += 3) r += dtVdist(corner, corner + 3);
      // Beyond the corners the crowd looks at, the straight line to the corridor's end.
      if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) r += dtVdist(corner, target);
    }
    if (s.truncated) r += dtVdist(target, nav::F(s.target));
    return r;
  }

  void ReadBack(NavMeshAgent* a, float dt) {
    detail::NavAgentState& s = S(a);
    if (s.crowdIndex < 0) return;
    const dtCrowdAgent* ag = crowd->agent(s.crowdIndex);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {  // the floor was carved away under it
      TakeOff(a, false);
      return;
    }
    s.position = nav::V(ag->npos);
    s.velocity = nav::V(ag->vel);
    if (s.hasPath && !s.pending &&
        (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED)) {
      s.hasPath = false;  // the crowd lost the target (carving); plan again
      crowd->Hold(s.crowdIndex);
      if (s.wantsPath) Replan(a);
    }
    s.remaining = s.pending ? kInf : s.hasPath ? Remaining(ag, s) : 0.0f;
    WriteTransform(a, dt);
  }

  void WriteTransform(NavMeshAgent* a, float dt) {
    WritePosition(a);
    Quaternion want;
    if (Turning(a, dt, &want)) {
      Transform& t = a->transform();
      t.setRotation(math::RotateTowards(t.rotation(), want, std::max(a->angularSpeed, 0.0f) * dt));
    }
  }

  static void WritePosition(NavMeshAgent* a) {
    detail::NavAgentState& s = S(a);
    if (!a->updatePosition) return;
    const Vector3 p = s.position + Vector3{0.0f, a->baseOffset, 0.0f};
    if (p == s.written) return;
    Transform& t = a->transform();
    t.setPosition(p);
    s.written = t.position();
  }

  // Whether the agent turns this frame, and towards what.
  static bool Turning(NavMeshAgent* a, float dt, Quaternion* want) {
    const detail::NavAgentState& s = S(a);
    const Vector3 flat{s.velocity.x, 0.0f, s.velocity.z};
    const float speed = math::Magnitude(flat);
    if (!a->updateRotation || dt <= 0.0f || speed <= 1e-3f) return false;
    *want = math::LookRotation(flat / speed);
    return true;
  }

  // Worker side: what ReadBack would read and work out, for an agent the crowd kept on track.
  // Writes only the agent's own state; transforms are only read (a root's local rotation).
  void Precompute(NavMeshAgent* a, float dt, Readout* r) {
    detail::NavAgentState& s = S(a);
    r->serial = true;
    if (s.crowdIndex < 0) return;
    const dtCrowdAgent* ag = crowd->agent(s.crowdIndex);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) return;
    if (s.hasPath && !s.pending &&
        (ag->targetState == DT_CROWDAGENT_TARGET_NONE || ag->targetState == DT_CROWDAGENT_TARGET_FAILED))
      return;
    const Transform& t = a->transform();
    if (t.parent()) return;
    r->serial = false;
    s.position = nav::V(ag->npos);
    s.velocity = nav::V(ag->vel);
    s.remaining = s.pending ? kInf : s.hasPath ? Remaining(ag, s) : 0.0f;
    Quaternion want;
    r->turn = Turning(a, dt, &want);
    if (!r->turn) return;
    r->from = t.localRotation();
    r->to = math::RotateTowards(r->from, want, std::max(a->angularSpeed, 0.0f) * dt);
  }

  // Main thread, in agent order. An earlier agent's write may have moved this one's object
  // (two agents on one object): the turn is then worked out again from what is there now.
  void Apply(NavMeshAgent* a, float dt, const Readout& r) {
    if (r.serial) {
      ReadBack(a, dt);
      return;
    }
    WritePosition(a);
    if (!r.turn) return;
    Transform& t = a->transform();
    const Quaternion now = t.rotation();
    if (std::memcmp(&now, &r.from, sizeof now) == 0) {
      t.setRotation(r.to);
      return;
    }
    Quaternion want;
    Turning(a, dt, &want);
    t.setRotation(math::RotateTowards(now, want, std::max(a->angularSpeed, 0.0f) * dt));
  }

  void ReadBackAll(float dt) {
    const int n = static_cast<int>(agents.size());
    readouts.resize(agents.size());
    WorkerPool::Get().ParallelFor(n, kReadBackGrain, [&](int begin, int end) {
      for (int i = begin; i < end; ++i) Precompute(agents[size_t(i)], dt, &readouts[size_t(i)]);
    });
    for (size_t i = 0; i < agents.size(); ++i) Apply(agents[i], dt, readouts[i]);
  }

  void Frame(nav::NavWorld& w, float dt) {
    const auto t0 = Clock::now();
    const bool tilesChanged = CarveObstacles(w);
    const auto t1 = Clock::now();
    rawSeconds = Seconds(t0, t1);
    if (tilesChanged) planner.RestartActive();
    if (!agents.empty() && EnsureCrowd(w)) {
      for (size_t i = 0; i < agents.size(); ++i) Prepare(w, agents[i], tilesChanged);
      const auto t2 = Clock::now();
      planner.Update(kPlannerBudget, *crowd, w);
      if (dt > 0.0f) crowd->Update(dt);
      rawSeconds += Seconds(t2, Clock::now());
      ReadBackAll(dt);
    }
    frameSeconds = Seconds(t0, Clock::now());
  }

  // ---- obstacles --------------------------------------------------------------------------

  // Carves new, moved and resized obstacles and uncarves removed ones; true when tiles changed.
  bool CarveObstacles(nav::NavWorld& w) {
    dtTileCache* cache = w.cache();
    bool requested = false;
    auto retry = [&](auto&& call) {  // the cache takes 64 requests between updates
      dtStatus st = call();
      if (st & DT_BUFFER_TOO_SMALL) {
        w.UpdateObstacles();
        st = call();
      }
      return st;
    };
    for (size_t i = 0; i < removals.size();) {
      if (dtStatusSucceed(retry([&] { return cache->removeObstacle(removals[i]); }))) {
        removals.erase(removals.begin() + static_cast<long>(i));
        requested = true;
      } else {
        ++i;
      }
    }
    for (NavMeshObstacle* o : obstacles) {
      detail::NavObstacleState& s = S(o);
      const nav::ObstacleShape shape = nav::ShapeOf(*o, w.settings());
      if (s.ref && nav::SameShape(shape, s)) continue;
      if (s.ref) {
        if (dtStatusFailed(retry([&] { return cache->removeObstacle(s.ref); }))) removals.push_back(s.ref);
        s.ref = 0;
        requested = true;
      }
      dtObstacleRef ref = 0;
      const dtStatus st = retry([&] { return nav::AddToCache(*cache, shape, &ref); });
      if (dtStatusFailed(st)) continue;  // full: tried again next frame
      s.ref = ref;
      nav::RememberShape(shape, &s);
      requested = true;
    }
    if (requested) w.UpdateObstacles();
    return requested;
  }
};

// ---- the system -------------------------------------------------------------------------

NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>()) {}
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Get() {
  // Never destroyed: the engine holds it for the whole program.
  static NavigationSystem* system = [] {
    auto* s = new NavigationSystem();
    Engine::Get().AddSystem(s);
    return s;
  }();
  return *system;
}

void NavigationSystem::AfterUpdate(float dt) {
  if (nav::NavWorld* w = nav::NavWorld::current()) impl_->Frame(*w, dt);
}

void NavigationSystem::OnSceneUnloaded() { NavMesh::Clear(); }

int NavigationSystem::agentCount() const { return static_cast<int>(impl_->agents.size()); }

int NavigationSystem::onMeshCount() const {
  return static_cast<int>(
      std::count_if(impl_->agents.begin(), impl_->agents.end(), [](NavMeshAgent* a) { return a->isOnNavMesh(); }));
}

int NavigationSystem::pendingPaths() const { return impl_->planner.queued(); }
double NavigationSystem::lastFrameSeconds() const { return impl_->frameSeconds; }
double NavigationSystem::lastRawSeconds() const { return impl_->rawSeconds; }

void NavigationSystem::AddAgent(NavMeshAgent* a) {
  detail::NavAgentState& s = Impl::S(a);
  s.registryIndex = static_cast<int>(impl_->agents.size());
  impl_->agents.push_back(a);
  if (const nav::NavWorld* w = nav::NavWorld::current()) impl_->Place(*w, a, Impl::NavPointOf(a));
}

void NavigationSystem::RemoveAgent(NavMeshAgent* a) {
  detail::NavAgentState& s = Impl::S(a);
  if (s.registryIndex < 0) return;
  impl_->TakeOff(a, false);
  auto& list = impl_->agents;
  const size_t i = static_cast<size_t>(s.registryIndex);
  list[i] = list.back();
  Impl::S(list[i]).registryIndex = static_cast<int>(i);
  list.pop_back();
  s.registryIndex = -1;
}

bool NavigationSystem::SetDestination(NavMeshAgent* a, const Vector3& target) {
  detail::NavAgentState& s = Impl::S(a);
  const nav::NavWorld* w = nav::NavWorld::current();
  if (s.registryIndex < 0 || s.crowdIndex < 0 || !w || !Finite(target)) return false;
  dtPolyRef ref = 0;
  Vector3 onMesh{0.0f};
  const dtQueryFilter* filter = impl_->crowd->filter(impl_->crowd->FilterSlot(a->areaMask));
  if (!w->Nearest(nav::F(target), NavMesh::kDestinationSearchRadius, *filter, &ref, nav::F(onMesh))) return false;
  ++s.serial;
  s.wantsPath = true;
  if (impl_->MoveTargetWithinEndPolygon(s, ref, onMesh)) return true;
  s.target = onMesh;
  s.targetRef = ref;
  s.remaining = kInf;
  impl_->planner.Enqueue(&s);
  return true;
}

void NavigationSystem::ResetPath(NavMeshAgent* a) {
  detail::NavAgentState& s = Impl::S(a);
  impl_->planner.Cancel(&s);
  s.wantsPath = false;
  s.hasPath = false;
  s.truncated = false;
  s.status = NavMeshPathStatus::PathInvalid;
  if (s.crowdIndex < 0) return;
  s.remaining = 0.0f;
  impl_->crowd->Hold(s.crowdIndex);
}

bool NavigationSystem::Warp(NavMeshAgent* a, const Vector3& position) {
  detail::NavAgentState& s = Impl::S(a);
  const nav::NavWorld* w = nav::NavWorld::current();
  if (s.registryIndex < 0 || !w || !Finite(position)) return false;
  dtPolyRef ref = 0;
  Vector3 nearest{0.0f};
  if (!w->Locate(nav::F(position), nav::MakeFilter(a->areaMask), &ref, nav::F(nearest))) return false;
  impl_->TakeOff(a, false);
  if (!impl_->Place(*w, a, nearest)) return false;
  if (a->updatePosition) {
    a->transform().setPosition(s.position + Vector3{0.0f, a->baseOffset, 0.0f});
    s.written = a->transform().position();
  }
  return true;
}

void NavigationSystem::AddObstacle(NavMeshObstacle* o) {
  detail::NavObstacleState& s = Impl::S(o);
  if (s.registryIndex >= 0) return;
  s.registryIndex = static_cast<int>(impl_->obstacles.size());
  s.ref = 0;
  impl_->obstacles.push_back(o);
}

void NavigationSystem::RemoveObstacle(NavMeshObstacle* o) {
  detail::NavObstacleState& s = Impl::S(o);
  if (s.registryIndex < 0) return;
  if (s.ref) impl_->removals.push_back(s.ref);  // uncarved next frame
  s.ref = 0;
  auto& list = impl_->obstacles;
  const size_t i = static_cast<size_t>(s.registryIndex);
  list[i] = list.back();
  Impl::S(list[i]).registryIndex = static_cast<int>(i);
  list.pop_back();
  s.registryIndex = -1;
}

void NavigationSystem::MeshChanging() {
  for (NavMeshAgent* a : impl_->agents) impl_->TakeOff(a, true);
  impl_->planner.Clear();
  impl_->crowd.reset();
  impl_->removals.clear();
  for (NavMeshObstacle* o : impl_->obstacles) Impl::S(o).ref = 0;  // the old cache goes with the mesh
}

void NavigationSystem::MeshChanged() {
  const nav::NavWorld* w = nav::NavWorld::current();
  if (!w) return;
  if (!impl_->planner.Init(w->mesh())) Log::Error("Navigation: could not create the path planner");
  for (NavMeshAgent* a : impl_->agents)
    if (impl_->Place(*w, a, Impl::NavPointOf(a)) && Impl::S(a).wantsPath) impl_->Replan(a);
}

void NavigationSystem::AreaCostsChanged() {
  if (impl_->crowd) impl_->crowd->ApplyAreaCosts();
}

}  // namespace engine

#include "engine/navigation/internal/path_planner.h"

#include <DetourCommon.h>

#include <algorithm>

namespace engine::nav {
namespace {
constexpr int kSearchNodes = 8192;
}  // namespace

PathPlanner::~PathPlanner() { dtFreeNavMeshQuery(query_); }

bool PathPlanner::Init(const dtNavMesh* mesh) {
  Clear();
  dtFreeNavMeshQuery(query_);
  query_ = dtAllocNavMeshQuery();
  return query_ && dtStatusSucceed(query_->init(mesh, kSearchNodes));
}

void PathPlanner::Enqueue(detail::NavAgentState* agent) {
  if (agent->pending) return;
  agent->pending = true;
  queue_.push_back(agent);
}

void PathPlanner::Cancel(detail::NavAgentState* agent) {
  if (!agent->pending) return;
  agent->pending = false;
  if (active_ == agent)
    active_ = nullptr;
  else
    queue_.erase(std::remove(queue_.begin(), queue_.end(), agent), queue_.end());
}

void PathPlanner::Clear() {
  for (auto* a : queue_) a->pending = false;
  if (active_) active_->pending = false;
  queue_.clear();
  active_ = nullptr;
}

void PathPlanner::RestartActive() {
  if (!active_) return;
  queue_.push_front(active_);
  active_ = nullptr;
}

// No way to the destination any more: the agent brakes to a hold where it is.
void PathPlanner::Drop(detail::NavAgentState* agent, Crowd& crowd) {
  crowd.Hold(agent->crowdIndex);
  agent->pending = false;
  agent->hasPath = false;
  agent->wantsPath = false;
  agent->status = NavMeshPathStatus::PathInvalid;
}

void PathPlanner::Update(int budget, Crowd& crowd, const NavWorld& world) {
  while (budget > 0) {
    if (!active_) {
      if (queue_.empty()) return;
      active_ = queue_.front();
      queue_.pop_front();
      if (!Begin(crowd, world)) {
        Drop(active_, crowd);
        active_ = nullptr;
        continue;
      }
    }
    int done = 0;
    const dtStatus st = query_->updateSlicedFindPath(budget, &done);
    budget -= std::max(done, 1);
    if (dtStatusInProgress(st)) return;  // carries on next frame
    Finish(crowd);
  }
}

// Starts the search from where the agent stands now; false when its start or target polygon
// has gone (carved away) and cannot be found again.
bool PathPlanner::Begin(Crowd& crowd, const NavWorld& world) {
  detail::NavAgentState* s = active_;
  dtCrowdAgent* ag = crowd.agent(s->crowdIndex);
  const dtQueryFilter* filter = crowd.filter(ag->params.queryFilterType);
  dtPolyRef start = ag->corridor.getFirstPoly();
  if (!query_->isValidPolyRef(start, filter)) {
    float nearest[3];
    if (!world.Locate(ag->npos, *filter, &start, nearest)) return false;
    ag->corridor.reset(start, nearest);
    dtVcopy(ag->npos, nearest);
  }
  if (!query_->isValidPolyRef(s->targetRef, filter)) {
    dtPolyRef ref = 0;
    Vector3 onMesh{0.0f};
    if (!world.Nearest(F(s->target), NavMesh::kDestinationSearchRadius, *filter, &ref, F(onMesh))) return false;
    s->targetRef = ref;
    s->target = onMesh;
  }
  activeSerial_ = s->serial;
  return !dtStatusFailed(query_->initSlicedFindPath(start, s->targetRef, ag->npos, F(s->target), filter));
}

void PathPlanner::Finish(Crowd& crowd) {
  detail::NavAgentState* s = active_;
  active_ = nullptr;
  if (s->serial != activeSerial_) {  // the destination moved while we searched
    queue_.push_front(s);
    return;
  }
  int n = 0;
  const dtStatus st = query_->finalizeSlicedFindPath(path_, &n, kMaxPath);
  if (dtStatusFailed(st) || n == 0) {
    Drop(s, crowd);
    return;
  }
  dtCrowdAgent* ag = crowd.agent(s->crowdIndex);
  // A search spread over frames started where the agent stood then; join at its polygon now.
  const dtPolyRef* begin = std::find(path_, path_ + n, ag->corridor.getFirstPoly());
  if (begin == path_ + n) {
    queue_.push_front(s);
    return;
  }
  const int count = static_cast<int>(path_ + n - begin);
  const dtPolyRef last = begin[count - 1];
  const bool truncated = (st & DT_BUFFER_TOO_SMALL) != 0;
  const bool reached = last == s->targetRef;

  float end[3];
  dtVcopy(end, F(s->target));
  if (!reached) query_->closestPointOnPoly(last, F(s->target), end, nullptr);
  ag->corridor.setCorridor(end, begin, count);
  ag->boundary.reset();
  ag->partial = !reached;
  // A truncated path keeps the real target so the crowd extends it as the agent nears its end.
  ag->targetRef = truncated ? s->targetRef : last;
  dtVcopy(ag->targetPos, truncated ? F(s->target) : end);
  ag->targetPathqRef = DT_PATHQ_INVALID;
  ag->targetReplan = false;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetReplanTime = 0.0f;

  s->pending = false;
  s->hasPath = true;
  s->truncated = truncated && !reached;
  s->status = reached || truncated ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
}

}  // namespace engine::nav

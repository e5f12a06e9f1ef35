/*
 * Wraps one Detour crowd and shares its few query filters among agents by area mask. Init comes
 * first: it allocates the crowd that adding agents and asking for filters rely on, and claims slot
 * 0 for every area, the fallback when the slots run out.
 */
#include "engine/navigation/internal/crowd.h"

#include "engine/core/log.h"
#include "engine/navigation/internal/nav_world.h"

namespace engine::nav {
namespace {
// Neighbour and wall-segment gathering cannot be switched off in the crowd; a short range
// keeps it cheap (walls are re-gathered every quarter of this distance travelled).
constexpr float kCollisionQueryRange = 1.0f;  // metres
}  // namespace

Crowd::~Crowd() { dtFreeCrowd(crowd_); }

bool Crowd::Init(dtNavMesh* mesh, float agentRadius, int capacity) {
  dtFreeCrowd(crowd_);
  crowd_ = dtAllocCrowd();
  capacity_ = capacity;
  // Slots are handed out afresh for the new crowd, so a slot number from before this call may now
  // stand for another mask.
  used_ = 0;
  if (!crowd_ || !crowd_->init(capacity, agentRadius, mesh)) return false;
  FilterSlot(-1);  // slot 0: every area
  return true;
}

int Crowd::Add(const float* pos, const dtCrowdAgentParams& params) { return crowd_->addAgent(pos, &params); }

dtCrowdAgentParams Crowd::Params(float height, float speed, float acceleration, int filterSlot) {
  dtCrowdAgentParams p{};
  p.radius = kBodyRadius;
  p.height = height;
  p.maxAcceleration = acceleration;
  p.maxSpeed = speed;
  p.collisionQueryRange = kCollisionQueryRange;
  p.pathOptimizationRange = 0.0f;
  p.separationWeight = 0.0f;
  // The avoidance and separation flags are left out, so Detour skips both steps.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(filterSlot);
  p.userData = nullptr;
  return p;
}

// Slots are only added, never released. After Init, masks 3, 5 and 3 again give slots 1, 2 and 1.
int Crowd::FilterSlot(int areaMask) {
  for (int i = 0; i < used_; ++i)
    if (masks_[i] == areaMask) return i;
  if (used_ == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
    if (!warnedFull_)
      Log::Warningf("Navigation: more than {} area masks in use; extra agents walk every area",
                    DT_CROWD_MAX_QUERY_FILTER_TYPE);
    warnedFull_ = true;
    return 0;
  }
  masks_[used_] = areaMask;
  *crowd_->getEditableFilter(used_) = MakeFilter(areaMask);
  return used_++;
}

// Each filter holds its own copy of the costs, so a changed cost reaches the agents' filters only
// through this call.
void Crowd::ApplyAreaCosts() {
  for (int i = 0; i < used_; ++i) nav::ApplyAreaCosts(*crowd_->getEditableFilter(i));
}

}  // namespace engine::nav

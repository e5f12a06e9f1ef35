// Crowd: the Detour crowd that steps agents along their corridors, set up for this game: no
// avoidance, no separation and a token body radius, so agents never steer round or push each
// other (the game asks for none) and the crowd's own end-of-path slow-down is negligible
// (arrival braking is ours). One query filter per distinct area mask, shared.
// Owned by the NavigationSystem; rebuilt at twice the size when full.
#pragma once

#include <DetourCrowd.h>

namespace engine::nav {

class Crowd {
 public:
  static constexpr float kBodyRadius = 0.05f;  // metres

  Crowd() = default;
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  bool Init(dtNavMesh* mesh, float agentRadius, int capacity);
  int capacity() const { return capacity_; }

  // The slot of the new agent at `pos` (already on the mesh), or -1 when the crowd is full.
  int Add(const float* pos, const dtCrowdAgentParams& params);
  void Remove(int idx) { crowd_->removeAgent(idx); }
  dtCrowdAgent* agent(int idx) { return crowd_->getEditableAgent(idx); }
  void SetParams(int idx, const dtCrowdAgentParams& params) { crowd_->updateAgentParameters(idx, &params); }
  void Update(float dt) { crowd_->update(dt, nullptr); }
  // Drops the agent's target; it brakes to a standstill. (A plain target reset would leave it
  // coasting at its last desired velocity.)
  void Hold(int idx) {
    const float zero[3] = {0, 0, 0};
    crowd_->requestMoveVelocity(idx, zero);
  }

  // Parameters for one agent; filterSlot from FilterSlot().
  static dtCrowdAgentParams Params(float height, float speed, float acceleration, int filterSlot);
  // The shared filter slot for an area mask.
  int FilterSlot(int areaMask);
  const dtQueryFilter* filter(int slot) const { return crowd_->getFilter(slot); }
  void ApplyAreaCosts();

 private:
  dtCrowd* crowd_ = nullptr;
  int capacity_ = 0;
  int masks_[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
  int used_ = 0;
  bool warnedFull_ = false;
};

}  // namespace engine::nav

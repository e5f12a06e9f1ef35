// The reward dispatcher: when a watched video earns its reward, hands the grant to the screen
// that asked for it, by Variables::rewardType. Persistent; the first one that wakes is the
// instance. Main thread only.
#pragma once

#include "engine/core/engine.h"

namespace game {

class RewardedAdsController : public engine::Component {
 public:
  static inline engine::Ref<RewardedAdsController> Instance;

  void Awake() override;
  void Reward();
};

}  // namespace game

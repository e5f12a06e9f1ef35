// A scripted trigger volume: the first collider of its tag to enter makes it disappear, count a
// mission step, reveal another object, or open a coin chest that pays 10 coins after a second.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"

namespace game {

class TriggerEnterScript : public engine::Behaviour {
 public:
  enum class Mode : std::int32_t {
    OnlyDeactivate = 0,
    DeactivateAndObjectiveComplete = 1,
    Deactive_Enable_ObjectiveComplete = 3,
    Animate = 4,
    CollectCoins = 5,
  };
  static constexpr int kChestCoins = 10;
  static constexpr float kChestOpenSeconds = 1.0f;

  std::string TagFilter;
  Mode actionToPerform = Mode::OnlyDeactivate;
  engine::Ref<engine::GameObject> objectToEnable;
  float timeForChestDeactivate = 2.0f;  // seconds the open chest stays

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  static void CompleteMissionStep();
  engine::Coroutine OpenChest();
};

}  // namespace game

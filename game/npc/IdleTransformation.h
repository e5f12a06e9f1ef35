// A bobbing object (a buoy): when loaded it starts moving down 5 m over 5 s, and every 2.9 s
// it turns round (each new move replaces the unfinished one, so it rocks about its place). An
// NPC's detection sphere leaving its trigger stops the bobbing for good.
#pragma once

#include "engine/core/engine.h"

namespace game {

class IdleTransformation : public engine::Behaviour {
 public:
  static constexpr float kTurnAfter = 2.9f;  // seconds between the steps

  engine::Ref<engine::Transform> objectTransform;
  float verticalDisplacement = 0.0f;  // metres; 5 when loaded
  float displacementTime = 0.0f;      // seconds; 5 when loaded

  IdleTransformation();
  void Awake() override;
  void OnTriggerExit(engine::Collider& other) override;

  void MoveDown();
  void MoveUp();

 private:
  void Step(float direction, const char* next);
};

}  // namespace game

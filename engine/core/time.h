// Game time. The frame loop advances it; everything else reads it. `timeScale` scales game
// time and doubles as the game's pause state (0 stops game time, fixed steps and timed waits;
// real time runs on).
#pragma once

#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();          // scaled; inside FixedUpdate it is fixedDeltaTime
  static float unscaledDeltaTime();
  static float time();               // game time since start (scaled sum)
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  static float fixedTime();
  static int64_t frameCount();
  static float timeScale();
  static void setTimeScale(float s);  // clamps to 0..kMaxTimeScale; a non-finite value is ignored
  // What a console or command line may set: a finite number from 0 to kMaxTimeScale.
  static bool IsValidTimeScale(float s);
  static bool inFixedStep();

  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
  static constexpr int kMaxFixedStepsPerFrame = 8;
  static constexpr float kMaxTimeScale = 100.0f;

  // The frame loop's side.
  struct State {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
    double fixedAccumulator = 0;
    int64_t frameCount = 0;
    float timeScale = 1;
    bool inFixedStep = false;
  };
  static State& state();
  static void Reset();
};

}  // namespace engine

/*
 * Keeps the clock in one global State, which the accessors read and state() exposes for writing.
 * Sums are stored as doubles and narrowed to float only on return.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
Time::State g_time;
}

Time::State& Time::state() { return g_time; }
void Time::Reset() { g_time = State{}; }
// A fixed step has a constant length whatever the time scale, 0.02 at scale 0.5 as at 2, but
// reports 0 when paused.
float Time::deltaTime() { return g_time.inFixedStep ? (g_time.timeScale > 0 ? kFixedDeltaTime : 0) : g_time.deltaTime; }
float Time::unscaledDeltaTime() { return g_time.unscaledDeltaTime; }
float Time::time() { return static_cast<float>(g_time.inFixedStep ? g_time.fixedTime : g_time.time); }
float Time::unscaledTime() { return static_cast<float>(g_time.unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(g_time.realtime); }
float Time::fixedTime() { return static_cast<float>(g_time.fixedTime); }
int64_t Time::frameCount() { return g_time.frameCount; }
float Time::timeScale() { return g_time.timeScale; }
void Time::setTimeScale(float s) {
  // The finite check must come first, because std::clamp would let NaN through.
  if (std::isfinite(s)) g_time.timeScale = std::clamp(s, 0.0f, kMaxTimeScale);
}
bool Time::IsValidTimeScale(float s) { return std::isfinite(s) && s >= 0 && s <= kMaxTimeScale; }
bool Time::inFixedStep() { return g_time.inFixedStep; }

}  // namespace engine

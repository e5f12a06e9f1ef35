// Seedable random numbers shared by the whole game. Integer ranges exclude the maximum,
// float ranges include it. The generator and the mapping are our own, so a seed gives the
// same sequence on every machine and standard library.
#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint64_t seed);
  static uint64_t seed();  // the last InitState seed (other generators derive theirs from it)
  static int Range(int minInclusive, int maxExclusive);     // max <= min gives min
  static float Range(float minInclusive, float maxInclusive);
  static float value();                                      // 0..1 inclusive
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  static uint32_t NextUInt();
  // The generator's position, for the state hash: equal when the same numbers come next.
  static uint64_t StateDigest();
};

}  // namespace engine

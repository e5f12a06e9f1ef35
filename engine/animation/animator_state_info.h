// What an Animator reports about a state that plays on one of its layers, and about a running
// transition. Plain values, copied out; a zero hash means "no state" (e.g. no transition).
#pragma once

#include <string_view>

#include "engine/animation/string_hash.h"

namespace engine {

struct AnimatorStateInfo {
  int fullPathHash = 0;   // hash of "Layer.State"
  int shortNameHash = 0;  // hash of "State"
  int tagHash = 0;
  float normalizedTime = 0.0f;  // loops so far + fraction of the current one
  float length = 0.0f;          // seconds one pass takes at the state's speed
  float speed = 1.0f;           // the state's speed
  bool loop = false;

  // "State" or "Layer.State".
  bool IsName(std::string_view name) const {
    int h = StringToHash(name);
    return h != 0 && (h == fullPathHash || h == shortNameHash);
  }
  bool IsTag(std::string_view tag) const { return tagHash != 0 && StringToHash(tag) == tagHash; }
};

struct AnimatorTransitionInfo {
  int destinationFullPathHash = 0;  // 0 when no transition runs
  float normalizedTime = 0.0f;      // 0..1 through the cross-fade
  float duration = 0.0f;            // seconds
};

}  // namespace engine

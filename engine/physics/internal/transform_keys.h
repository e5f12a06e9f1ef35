// Internal: change detection for Transform chains. A pose key mixes every transform's address
// and version from `t` up to (not including) `stop`; any local change on the way, or a new
// parent, gives a new key. The structure key mixes the addresses only (reparenting).
#pragma once

#include <cstdint>

#include "engine/core/game_object.h"

namespace engine::detail {

struct ChainKeys {
  uint64_t pose = 0;
  uint64_t structure = 0;
  bool reachedStop = false;  // `stop` is an ancestor of `t` (or `t` itself); always true for null
};

inline uint64_t MixKey(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

inline ChainKeys WalkChain(const Transform* t, const Transform* stop) {
  ChainKeys k{0x243f6a8885a308d3ull, 0x13198a2e03707344ull, false};
  for (; t && t != stop; t = t->parent()) {
    auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(t));
    k.structure = MixKey(k.structure, address);
    k.pose = MixKey(MixKey(k.pose, address), t->version());
  }
  k.reachedStop = (t == stop);
  return k;
}

}  // namespace engine::detail

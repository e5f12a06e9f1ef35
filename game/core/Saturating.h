// Coins and counts can come from a profile file the player edits by hand: arithmetic on them
// stops at the 32-bit bounds instead of wrapping round to the other sign.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game {

constexpr std::int32_t ClampToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  return ClampToInt32(static_cast<std::int64_t>(a) + b);
}

constexpr std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
  return ClampToInt32(static_cast<std::int64_t>(a) - b);
}

constexpr std::int32_t SaturatingMul(std::int32_t a, std::int32_t b) {
  return ClampToInt32(static_cast<std::int64_t>(a) * b);
}

}  // namespace game

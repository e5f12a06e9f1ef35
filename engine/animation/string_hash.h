// Name hashes for animator parameters and states: CRC-32 of the name, as a signed 32-bit id.
// Constant-evaluable, so components can keep `static constexpr int kWalk = StringToHash("Walk")`.
// Controllers and animators use the same function, so a hash from either side matches.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int StringToHash(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : name) {
    crc ^= static_cast<uint8_t>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return static_cast<int>(~crc);
}

}  // namespace engine

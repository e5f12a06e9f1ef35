// The state hash: one 64-bit number for the simulation state that decides what happens next,
// split into named parts so a difference can be narrowed down. Floats enter quantised
// (positions to 1 mm, angles to 0.01°) so a hash says "same state", not "same bits of
// rounding". The core adds time, random numbers, objects and their transforms; other modules
// and the game add theirs with AddPart. Nothing only the renderer reads belongs in a part.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// A 64-bit word mix over the values fed to it (for equality, not security), with quantising
// helpers.
class StateHasher {
 public:
  void Bytes(const void* data, size_t n);
  void Int(int64_t v) { Mix(static_cast<uint64_t>(v)); }
  void Bool(bool v) { Int(v ? 1 : 0); }
  void Text(std::string_view s);
  void Quantised(double v, double step);  // rounded to whole multiples of `step`
  void Position(const Vector3& v) { Vec(v, 0.001); }  // 1 mm
  void Velocity(const Vector3& v) { Vec(v, 0.001); }  // 1 mm/s (or mrad/s)
  void Rotation(const Quaternion& q);                  // to 0.01°
  void Vec(const Vector3& v, double step);
  uint64_t value() const { return h_; }

 private:
  void Mix(uint64_t v) {
    h_ ^= v * 0x9E3779B97F4A7C15ull;
    h_ = ((h_ << 31) | (h_ >> 33)) * 0x100000001b3ull;
  }
  uint64_t h_ = 0xcbf29ce484222325ull;
};

struct StateHashResult {
  uint64_t total = 0;
  std::map<std::string, uint64_t> parts;  // sorted by name
};

class StateHash {
 public:
  // Feeds one part's hasher; `parts(name)` opens (or continues) the part called name, so a
  // contributor may split its share ("transforms:Player", "transforms:Enemy").
  using PartFn = std::function<StateHasher&(std::string_view name)>;
  using Contributor = std::function<void(const PartFn& part)>;

  // Adds or replaces a contributor under `key`.
  static void AddPart(std::string key, Contributor c);
  static StateHashResult Compute();
  static std::string Hex(uint64_t v);  // 16 lower-case hex digits
  // Names of the parts whose hashes differ, or that only one side has.
  static std::vector<std::string> Differing(const std::map<std::string, uint64_t>& a,
                                            const std::map<std::string, uint64_t>& b);
};

}  // namespace engine

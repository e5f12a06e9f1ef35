/*
 * Drives one shared generator from which every random value here is drawn, so each call shifts the
 * results of later ones. InitState restarts the sequence and remembers the seed; StateDigest reads
 * the state without advancing it.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {
namespace {

// xoshiro128** with a splitmix64 seeder: small, fast and identical everywhere.
struct Xoshiro {
  uint32_t s[4];
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  void Seed(uint64_t seed) {
    for (int i = 0; i < 4; i += 2) {
      // Two mixed 64-bit outputs fill the four words. The mixing is one-to-one and its two inputs
      // differ, so the words can't all be 0, a state the generator would never leave.
      uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      s[i] = static_cast<uint32_t>(z);
      s[i + 1] = static_cast<uint32_t>(z >> 32);
    }
  }
  uint32_t Next() {
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

Xoshiro& Gen() {
  static Xoshiro g = [] {
    Xoshiro x;
    x.Seed(0x5EED);
    return x;
  }();
  return g;
}

}  // namespace

static uint64_t& LastSeed() {
  // Matches the seed in Gen(), so seed() is right even before InitState.
  static uint64_t s = 0x5EED;
  return s;
}

void Random::InitState(uint64_t seed) {
  LastSeed() = seed;
  Gen().Seed(seed);
}
uint64_t Random::seed() { return LastSeed(); }
uint32_t Random::NextUInt() { return Gen().Next(); }
uint64_t Random::StateDigest() {
  const Xoshiro& g = Gen();
  return (uint64_t(g.s[0] ^ g.s[2]) << 32 | uint64_t(g.s[1] ^ g.s[3])) ^ (uint64_t(g.s[2]) << 17) ^ g.s[3];
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened to 64 bits because hi - lo can overflow an int. Range(3, 7) has span 4, so a raw 10
  // gives 3 + 10 % 4 = 5.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(NextUInt() % span));
}

// A float holds 24 bits exactly, and dividing by 2^24 - 1 makes the largest draw exactly 1.
float Random::value() { return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * value(); }

// Points outside the sphere are drawn again, which keeps the density even but makes the count of
// numbers used vary.
Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}
Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}
Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float m = std::sqrt(glm::dot(p, p));
    // Points near the centre are redrawn, since dividing by a tiny length is imprecise, or
    // undefined at zero.
    if (m > 1e-3f) return p / m;
  }
}

}  // namespace engine

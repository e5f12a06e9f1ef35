#include "engine/core/state_hash.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace engine {
namespace {

std::map<std::string, StateHash::Contributor>& Contributors() {
  static std::map<std::string, StateHash::Contributor> c;
  return c;
}

void HashTime(const StateHash::PartFn& part) {
  const Time::State& t = Time::state();
  StateHasher& h = part("time");
  h.Int(t.frameCount);
  h.Quantised(t.time, 1e-6);
  h.Quantised(t.fixedTime, 1e-6);
  h.Quantised(t.fixedAccumulator, 1e-6);
  h.Quantised(t.unscaledTime, 1e-6);
  h.Quantised(t.realtime, 1e-6);
  h.Quantised(t.timeScale, 1e-7);
  StateHasher& s = part("schedule");
  // Only the numbers of pending invokes and coroutines enter here, not which ones they are or when
  // they are due.
  s.Int(static_cast<int64_t>(Engine::Get().invokeCount()));
  s.Int(static_cast<int64_t>(Engine::Get().coroutineCount()));
  part("random").Int(static_cast<int64_t>(Random::StateDigest()));
}

// Every live object in scene order: its place in the tree and flags under "objects", its pose
// under "transforms:" + tag, so a difference names the kind of object that moved.
void HashObjects(const StateHash::PartFn& part) {
  StateHasher& objects = part("objects");
  std::string key;
  const std::string* lastTag = nullptr;  // neighbours in the tree mostly share a tag
  StateHasher* t = nullptr;
  GameObject::ForEachObject([&](GameObject& go) {
    objects.Text(go.name());
    objects.Text(go.tag());
    objects.Int(go.layer());
    objects.Bool(go.activeSelf());
    objects.Int(go.transform().childCount());
    if (!lastTag || *lastTag != go.tag()) {
      key = "transforms:";
      key += go.tag().empty() ? "Untagged" : go.tag();
      // The pointer may be kept across objects because std::map does not move its elements when
      // other parts are added.
      t = &part(key);
      lastTag = &go.tag();
    }
    const Transform& tr = go.transform();
    // Leaves only the pose out; the name, tag, layer, active flag and child count above are hashed
    // even for such an object.
    if (tr.drawnPose()) return;
    t->Position(tr.localPosition());
    t->Rotation(tr.localRotation());
    t->Vec(tr.localScale(), 0.001);
  });
}

}  // namespace

void StateHasher::Bytes(const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (; n >= 8; n -= 8, p += 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    Mix(w);
  }
  uint64_t tail = 0;
  std::memcpy(&tail, p, n);
  // At most 7 bytes are left here, so on a little-endian machine the top byte is free for their
  // count. For 11 bytes, one full word is mixed, then a tail of 3 bytes with 3 in the top byte.
  Mix(tail ^ (uint64_t(n) << 56));
}

void StateHasher::Text(std::string_view s) {
  // The length goes first so that the boundaries count: "ab" then "c" must not hash like "a" then
  // "bc".
  Int(static_cast<int64_t>(s.size()));
  Bytes(s.data(), s.size());
}

void StateHasher::Quantised(double v, double step) {
  if (!std::isfinite(v)) {
    Int(std::isnan(v) ? INT64_MIN : (v > 0 ? INT64_MAX : INT64_MIN + 1));
    return;
  }
  const double x = v / step;
  if (std::fabs(x) < 9e18) {
    // std::round, without the library call every float of every object paid for: truncate, then
    // step away from zero on a half or more (x minus its truncation is exact).
    int64_t q = static_cast<int64_t>(x);
    const double rest = x - static_cast<double>(q);
    if (rest >= 0.5) ++q;
    else if (rest <= -0.5) --q;
    Int(q);
    return;
  }
  Int(x > 0 ? INT64_MAX - 1 : INT64_MIN + 2);
}

void StateHasher::Vec(const Vector3& v, double step) {
  Quantised(v.x, step);
  Quantised(v.y, step);
  Quantised(v.z, step);
}

void StateHasher::Rotation(const Quaternion& q) {
  // A quaternion and its negation are the same rotation: take the one with w >= 0. Its
  // components move by half the angle in radians, so 0.01° is a step of 8.7e-5.
  constexpr double kStep = 0.01 * 3.14159265358979323846 / 180.0 / 2.0;
  // When w is 0 the sign of w cannot decide, so the first non-zero of x, y and z does: (w 0, x -1)
  // is flipped to (w 0, x 1).
  const bool flip = q.w < 0 || (q.w == 0 && (q.x < 0 || (q.x == 0 && (q.y < 0 || (q.y == 0 && q.z < 0)))));
  const double s = flip ? -1.0 : 1.0;
  for (float c : {q.w, q.x, q.y, q.z}) Quantised(s * c + 0.0, kStep);
}

void StateHash::AddPart(std::string key, Contributor c) { Contributors()[std::move(key)] = std::move(c); }

StateHashResult StateHash::Compute() {
  std::map<std::string, StateHasher, std::less<>> hashers;
  StateHash::PartFn part = [&](std::string_view name) -> StateHasher& {
    auto it = hashers.find(name);
    if (it == hashers.end()) it = hashers.emplace(std::string(name), StateHasher{}).first;
    return it->second;
  };
  HashTime(part);
  HashObjects(part);
  for (auto& [key, c] : Contributors()) c(part);
  StateHashResult r;
  StateHasher total;
  // The map is sorted by name, so the total does not depend on the order in which parts were
  // opened. Mixing in the name makes two parts that swap values change the total.
  for (auto& [name, h] : hashers) {
    r.parts[name] = h.value();
    total.Text(name);
    total.Int(static_cast<int64_t>(h.value()));
  }
  r.total = total.value();
  return r;
}

std::string StateHash::Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::vector<std::string> StateHash::Differing(const std::map<std::string, uint64_t>& a,
                                              const std::map<std::string, uint64_t>& b) {
  std::vector<std::string> out;
  for (auto& [name, v] : a)
    if (auto it = b.find(name); it == b.end() || it->second != v) out.push_back(name);
  // The first pass found changed parts and those missing from b; this one adds those missing from
  // a, after the others.
  for (auto& [name, v] : b)
    if (!a.count(name)) out.push_back(name);
  return out;
}

}  // namespace engine

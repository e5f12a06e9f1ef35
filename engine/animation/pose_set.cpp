/*
 * Parses pose sets from JSON, keeps them by name for the whole process and samples their tracks.
 * Parse gives a joint its index when its name is first seen, among the carriers or in a clip, and
 * tracks refer to joints by that index. Clips are read before aliases, and aliases before the
 * holding clip, because the later steps look up names in byState_ that the earlier ones put there.
 * A standard exception on the way ends the parse with null and its message, so no half-built set
 * is returned.
 */
#include "engine/animation/pose_set.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/animation/string_hash.h"

namespace engine {
namespace {

constexpr int kWaveKeys = 16;

// The transparent comparator lets Find look up a string_view without building a string.
std::map<std::string, PoseSet::Ptr, std::less<>>& Registry() {
  static std::map<std::string, PoseSet::Ptr, std::less<>> sets;
  return sets;
}

// A missing key counts as zero, but a present one must be an array of exactly three.
Vector3 Vec(const nlohmann::json& j, const char* key) {
  if (!j.contains(key)) return Vector3(0.0f);
  const auto& a = j.at(key);
  if (!a.is_array() || a.size() != 3) throw std::runtime_error(std::string("\"") + key + "\" needs three numbers");
  return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
}

std::vector<PoseKey> KeysOf(const nlohmann::json& j) {
  std::vector<PoseKey> keys;
  if (j.is_array()) {
    for (const auto& k : j) {
      if (!k.is_array() || k.size() != 4) throw std::runtime_error("a key is [time, x, y, z]");
      keys.push_back({std::clamp(k[0].get<float>(), 0.0f, 1.0f), math::Euler(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())});
    }
    // Sample needs keys in time order. The stable sort keeps keys of equal time in file order, so
    // such a pair makes a jump from the first to the second.
    std::stable_sort(keys.begin(), keys.end(), [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
  } else if (j.is_object()) {
    Vector3 base = Vec(j, "base"), swing = Vec(j, "swing");
    float phase = j.value("phase", 0.0f), cycles = j.value("cycles", 1.0f);
    // The end is included, giving 17 keys from 0 to 1. With one cycle and no phase, key 4 (t =
    // 0.25) is base + swing and key 12 is base - swing. Whole cycles end where they began, so a
    // loop closes without a jump.
    for (int i = 0; i <= kWaveKeys; ++i) {
      float t = float(i) / kWaveKeys;
      keys.push_back({t, math::Euler(base + swing * std::sin(2.0f * math::kPi * (cycles * t + phase)))});
    }
  } else {
    throw std::runtime_error("a joint takes a list of keys or a wave");
  }
  if (keys.empty()) throw std::runtime_error("a joint needs at least one key");
  return keys;
}

}  // namespace

Quaternion PoseTrack::Sample(float t) const {
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().rotation;
  if (t >= keys.back().time) return keys.back().rotation;
  // The two early returns leave t strictly inside the key range, so next is neither the first key
  // nor the end, and prev is valid. For keys at 0.2 and 0.6, t = 0.3 gives w = 0.25.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const PoseKey& k) { return v < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  float w = span > 0.0f ? (t - prev->time) / span : 1.0f;
  return glm::slerp(prev->rotation, next->rotation, w);
}

PoseSet::Ptr PoseSet::Parse(std::string_view text, std::string* error) {
  try {
    nlohmann::json doc = nlohmann::json::parse(text);
    auto set = std::make_shared<PoseSet>();
    // Returns the index of a known name or appends a new one, growing joints and carrier together
    // so that they stay parallel.
    auto jointIndex = [&](const std::string& name) {
      auto it = std::find(set->joints.begin(), set->joints.end(), name);
      if (it != set->joints.end()) return int(it - set->joints.begin());
      set->joints.push_back(name);
      set->carrier.push_back(false);
      return int(set->joints.size() - 1);
    };
    if (doc.contains("carriers"))
      for (const auto& name : doc.at("carriers")) set->carrier[size_t(jointIndex(name.get<std::string>()))] = true;
    for (const auto& [name, c] : doc.at("clips").items()) {
      PoseClip clip;
      clip.name = name;
      clip.loop = c.value("loop", true);
      for (const auto& [joint, keys] : c.at("joints").items()) {
        PoseTrack track{jointIndex(joint), KeysOf(keys)};
        if (keys.is_object() && keys.contains("shift")) {
          track.shift = Vec(keys, "shift");
          // One shift in any clip is enough to make the animator write positions for the set's
          // joints.
          set->anyShift = true;
        }
        clip.tracks.push_back(std::move(track));
      }
      set->byState_[StringToHash(name)] = set->clips.size();
      set->clips.push_back(std::move(clip));
    }
    const nlohmann::json& aliases = doc.contains("aliases") ? doc.at("aliases") : nlohmann::json::object();
    for (const auto& [state, clip] : aliases.items()) {
      // An alias shares the clip's index rather than copying the clip, and replaces an entry
      // already stored under that state's hash.
      auto it = set->byState_.find(StringToHash(clip.get<std::string>()));
      if (it == set->byState_.end()) throw std::runtime_error("alias " + state + " names no clip");
      set->byState_[StringToHash(state)] = it->second;
    }
    if (doc.contains("whileHolding")) {
      const std::string hold = doc.at("whileHolding").get<std::string>();
      // The lookup runs after the aliases, so an alias is accepted here as well as a clip name.
      auto it = set->byState_.find(StringToHash(hold));
      if (it == set->byState_.end()) throw std::runtime_error("whileHolding names no clip: " + hold);
      set->holdClip = int(it->second);
    }
    return set;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return nullptr;
  }
}

void PoseSet::Register(std::string name, Ptr set) { Registry()[std::move(name)] = std::move(set); }

PoseSet::Ptr PoseSet::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

// Null means the state has no clip. Otherwise the pointer leads into clips, so it is good only
// while the set lives.
const PoseClip* PoseSet::ForState(int hash) const {
  auto it = byState_.find(hash);
  return it == byState_.end() ? nullptr : &clips[it->second];
}

}  // namespace engine

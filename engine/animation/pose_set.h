// Poses as data: for each animator state a clip of joint rotations over the state's normalised
// time, read from JSON. A clip gives each joint either keys ([time, x, y, z]: time 0..1, Euler
// degrees) or a wave ({"base": [x, y, z], "swing": [x, y, z], "phase": p, "cycles": n}: base +
// swing * sin(2π(n·t + p)), sampled into keys), so gaits are a few numbers per joint. A wave may
// also move its joint ("shift": [x, y, z] metres), as a body laid across jaws is moved to its middle.
//
//   {"carriers": ["Head"],
//    "clips": {"Walk": {"loop": true, "joints": {"LegFL": {"swing": [0, 30, 0]}, ...}},
//              "BiteLow": {"loop": false, "joints": {"LowerJaw": [[0, 0, 0, 0], [0.3, 35, 0, 0], [1, 0, 0, 0]]}}},
//    "aliases": {"BiteHigh": "BiteLow"}}
//
// `carriers` are the joints that carry game objects; they are posed in every run, headless too.
// `whileHolding` names a clip laid over every state while a follower (see PoseAnimator) holds
// something, as jaws stay open on their prey: {"whileHolding": "Hold"}.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct PoseKey {
  float time = 0.0f;  // normalised 0..1
  Quaternion rotation = math::kIdentity;
};

struct PoseTrack {
  int joint = -1;  // index into PoseSet::joints
  std::vector<PoseKey> keys;  // by time
  Vector3 shift{0.0f};        // moves the joint from its rest place, in its parent's space
  Quaternion Sample(float t) const;
};

struct PoseClip {
  std::string name;
  bool loop = true;
  std::vector<PoseTrack> tracks;
};

class PoseSet {
 public:
  using Ptr = std::shared_ptr<const PoseSet>;

  // Null, with `error` set, when the text is not a pose set.
  static Ptr Parse(std::string_view json, std::string* error = nullptr);
  static void Register(std::string name, Ptr set);
  static Ptr Find(std::string_view name);

  std::vector<std::string> joints;  // every joint any clip moves
  std::vector<bool> carrier;        // per joint
  bool anyShift = false;
  std::vector<PoseClip> clips;
  int holdClip = -1;  // index into clips, or none

  // The clip for a state (by the state's short name hash), or null.
  const PoseClip* ForState(int shortNameHash) const;

 private:
  std::map<int, size_t> byState_;
};

}  // namespace engine

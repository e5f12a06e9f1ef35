/*
 * Remembers the target's local pose at start, then on request overwrites the pose with a preset or
 * the remembered one. Without a target, set in the scene or found at start, View does nothing.
 */
#include "game/player/CameraSettingVR.h"

#include "game/player/SmoothFollow.h"

namespace game {

namespace {

struct Pose {
  engine::Vector3 position, euler;
};

constexpr int kPresetCount = 4;
const Pose kPresets[kPresetCount] = {
    {{-0.13f, 5.766f, -8.279f}, {33.50001f, 0.0f, 0.0f}},
    {{-0.13f, 2.56f, -1.23f}, {32.6f, 0.0f, 0.0f}},
    {{-0.13f, 2.77f, 0.21f}, {21.3f, 0.0f, 0.0f}},
    {{-0.13f, 2.43f, -0.34f}, {350.25f, 0.0f, 0.0f}},
};

}  // namespace

void CameraSettingVR::Start() {
  if (!SettingControls) {
    gameObject().SetActive(false);
    return;
  }
  if (!target) {
    engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
    if (SmoothFollow* f = cam ? cam->GetComponent<SmoothFollow>() : nullptr) target = f->target;
  }
  if (!target) return;
  savedLocalPosition = target->localPosition();
  savedLocalEulerAngles = target->localEulerAngles();
}

void CameraSettingVR::View(int i) {
  // The upper bound lets kPresetCount itself through: View(3) takes the last preset, View(4) the
  // saved pose, and View(5) or View(-1) is ignored.
  if (!target || i < 0 || i > kPresetCount) return;
  const Pose p = i < kPresetCount ? kPresets[i] : Pose{savedLocalPosition, savedLocalEulerAngles};
  target->setLocalPosition(p.position);
  target->setLocalEulerAngles(p.euler);
}

}  // namespace game

// AudioListener: the ears of the scene (one on the main camera) and the global audio switches.
// `pause` holds every source (one-shots too) where it is, except sources that ignore it;
// `volume` scales everything. Both are process-wide and survive scene loads.
#pragma once

#include "engine/core/component.h"

namespace engine {

class AudioListener final : public Component {
 public:
  static bool pause();
  static void setPause(bool paused);
  static float volume();
  static void setVolume(float v);  // clamped to 0..1
};

}  // namespace engine

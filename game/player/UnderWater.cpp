/*
 * Tints the main camera once, then compares the rig's height with the water level each frame and
 * switches the bubbles.
 */
#include "game/player/UnderWater.h"

#include "engine/render/camera.h"
#include "game/player/EffectObject.h"

namespace game {

void UnderWater::Start() {
  if (engine::Transform* first = transform().GetChild(0)) bubbles = &first->gameObject();
  if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = engine::Color{0.1f, 0.3f, 0.4f, 0.7f};
}

void UnderWater::LateUpdate() {
  const bool below = transform().position().y < static_cast<float>(underwaterLevel);
  // The playing state is checked first, so the effect is not restarted every frame.
  if (below && !effect::IsPlaying(bubbles))
    effect::Play(bubbles);
  else if (!below && effect::IsPlaying(bubbles))
    effect::Stop(bubbles);
}

}  // namespace game

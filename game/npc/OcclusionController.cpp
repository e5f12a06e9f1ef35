/*
 * Sets up the main camera once, in Start, and does nothing if there is none.
 */
#include "game/npc/OcclusionController.h"

#include "engine/render/camera.h"

namespace game {

std::array<float, 32> OcclusionController::CullDistances() {
  std::array<float, 32> distances{};
  distances[kPropsLayer] = 70.0f;
  distances[kNPCDetailLayer] = 90.0f;
  return distances;
}

void OcclusionController::Start() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  // A camera that already renders some depth mode keeps it; only None is replaced.
  if (camera->depthTextureMode == engine::DepthTextureMode::None)
    camera->depthTextureMode = engine::DepthTextureMode::Depth;
  camera->layerCullDistances = CullDistances();
}

}  // namespace game

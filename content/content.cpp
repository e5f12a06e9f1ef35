#include "content/content.h"

#include "engine/core/scene.h"

namespace content {

void RegisterAll() {
  // Placeholder until the game's scenes land: an empty start scene.
  engine::SceneManager::Register(0, "Start", [] {});
}

}  // namespace content

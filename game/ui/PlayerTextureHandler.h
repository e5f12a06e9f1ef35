// The texture handler on every crocodile model: makes the model wear the texture chosen on the
// character screen (or a random one on a rival crocodile). `material` is scene data, one entry
// per texture; the worn entry is what the model's skinned mesh draws with, and the body
// renderer of the model (when it has one) shows the texture as its colour scheme.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class PlayerTextureHandler : public engine::Component {
 public:
  static constexpr int kRivalTextureCount = 7;  // rivals pick among the first seven

  std::vector<std::string> material;  // material names, index = texture index
  std::string wornMaterial;           // the skinned mesh's current material
  int wornIndex = -1;
  engine::Ref<engine::MeshRenderer> skinnedMesh;  // the body that wears it; may be empty

  void Awake() override;
  // Wear material[playerID].
  void setTexture();

 private:
  void Wear(int index);
};

}  // namespace game

// The pulsing promotion tile that menu screens carry. Each time it is shown it takes an entry
// from the feed handler, or else one of its built-in entries that is not this very game; a
// tap opens the promoted game's store page and hides the tile.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/services/CPHandler.h"

namespace game {

class CP_Single : public engine::Behaviour {
 public:
  std::vector<CPDownloadData> backupCP;
  std::string bundleID;  // the game shown now
  bool isSmallCP = true;
  engine::Ref<engine::RawImage> cpImage;
  engine::Ref<engine::Text> gameNameText;
  std::optional<CPDownloadData> _cpDownloadData;
  engine::Ref<engine::GameObject> ad;  // the part that pulses
  float animationSpeed = 20;
  std::function<float(float)> curve = [](float t) { return t; };  // pulse shape over 0..1

  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnSingleCPClick();

 private:
  void Show(const CPDownloadData& entry);
  engine::Vector3 _startScale{1, 1, 1};
  engine::Vector3 _targetScale{1.2f, 1.2f, 1};
};

// Draws built-in entries at random until one is not this very game; nullptr when none is.
const CPDownloadData* PickBackupCP(const std::vector<CPDownloadData>& backups);

}  // namespace game

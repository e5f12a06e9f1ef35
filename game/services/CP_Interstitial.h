// The full-screen promotion panel of the interstitial moments. Opening it stops game time
// until it is hidden again; it shows a feed entry ("Online_CP") or a built-in one
// ("Offline_CP"), never this very game, and closes itself when it has neither.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/graphic.h"
#include "game/services/CPHandler.h"

namespace game {

class CP_Interstitial : public engine::Behaviour {
 public:
  std::vector<CPDownloadData> backupCP;
  std::string bundleID;
  engine::Ref<engine::RawImage> smallCPImage;
  engine::Ref<engine::RawImage> largeCPImage;
  engine::Ref<engine::Text> gameNameText;
  engine::Ref<engine::GameObject> info;
  std::optional<CPDownloadData> _cpDownloadData;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnInterstitialCPClick();
  void OnInterstitialCPClose();
  void OnInfoClick();

 private:
  void Show(const CPDownloadData& entry);
};

}  // namespace game

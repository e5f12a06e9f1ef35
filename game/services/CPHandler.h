// The promotion feed of the maker's other games, on a persistent object of the start scene.
// Once per run: a reachability test, the feed downloaded to "cp.json" in the data folder and
// parsed, then both pictures of every usable entry downloaded one after another. The panels ask
// GetCrossPromotion() each time they show; until every picture has arrived they get none and
// show their built-in entries. Requests run on worker threads; the timed sequences here poll
// them, so the frame loop never waits.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/services/image_decoder.h"
#include "engine/services/web_request.h"
#include "game/services/CPFeed.h"

namespace game {

struct CPDownloadData {
  std::string gameName;
  std::string bundleID;
  std::string largeCP;  // a picture registered with the painter by name; "" for none
  std::string smallCP;
  bool isCurrentGame = false;
  int active = 1;
  int priority = 0;
};

// The promotion panels' own random draws, apart from the game's so that what the panels show
// never changes a seeded run. Seeded from the run's seed.
class CPRandom {
 public:
  static void Seed(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
};

class CPHandler : public engine::Behaviour {
 public:
  using CP = CPFeedEntry;
  enum class State { Testing, Offline, DownloadingFeed, FeedFailed, DownloadingPictures, Ready };

  static inline engine::Ref<CPHandler> Instance;
  static constexpr std::string_view kFeedFileName = "cp.json";

  std::string jsonLink;  // the feed address; from the settings when left empty
  std::vector<CP> crossPromotionData;
  std::vector<CPDownloadData> cpDownloadedData;
  bool isInternetConnected = false;
  std::string tempSprite;
  bool status = false;
  engine::Ref<engine::GameObject> interstitialCP;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // One complete downloaded entry, never this very game's; nullptr while downloads are
  // unfinished, after a failed picture, or with no entries.
  const CPDownloadData* GetCrossPromotion();
  // Opens the interstitial panel of the handler in play; nothing without one.
  static void ShowInterstitialCP();

  // Parses cp.json in the data folder into crossPromotionData; false for a missing file or
  // one that is not a feed.
  bool DeserializeJson();
  bool DeserializeFeed(std::string_view text);
  // A feed document into entries: fields by name, missing ones empty or 0, others ignored; a
  // field of the wrong type fails the whole document.
  static bool ParseFeed(std::string_view text, std::vector<CP>& out);
  // Letters, digits and '_' in dot-separated segments, at most 150 characters.
  static bool IsPlainBundleID(std::string_view id);
  // The store page address for an identifier, from the settings' template.
  static std::string StorePageUrl(std::string_view bundleID);
  static void OpenStorePage(std::string_view bundleID);

  State state() const { return state_; }
  static std::string_view ToString(State s);
  bool anyPictureFailed() const { return pictureFailed_; }

 private:
  engine::Coroutine TestReachability();
  engine::Coroutine DownloadFeed();
  engine::Coroutine DownloadPictures();
  engine::Coroutine LoadPicture(std::string url, std::string textureName);
  bool EntryComplete(const CPDownloadData& d) const;

  State state_ = State::Testing;
  bool pictureFailed_ = false;
  std::unique_ptr<engine::WebRequest> request_;  // the one transfer in flight
  std::vector<std::string> textures_;            // pictures this handler registered
};

}  // namespace game

/*
 * Fetches the promotion feed and its pictures in a chain of coroutines, then picks entries for the
 * panels. TestReachability starts DownloadFeed, which starts DownloadPictures, and a failed step
 * ends the chain with nothing here to retry it. All steps share the single request_ slot, so they
 * must run strictly one after another. LoadPicture hands its result back through tempSprite, and
 * state_ tells GetCrossPromotion when the list may be used.
 */
#include "game/services/CPHandler.h"

#include "engine/core/log.h"
#include "engine/core/quote.h"
#include "engine/render/painter.h"
#include "engine/services/analytics.h"
#include "engine/services/device.h"
#include "game/core/AtomicFile.h"
#include "game/core/GameSettings.h"
#include "game/services/CrossPromotionSettings.h"

namespace game {
namespace {

constexpr float kFeedDelaySeconds = 3.0f;
constexpr size_t kLoggedTextLength = 60;

// A function-local static is set up on first use, so a draw works even before Seed has been
// called.
uint64_t& CPRandomState() {
  static uint64_t state = 0x9E3779B97F4A7C15ull;
  return state;
}

engine::WebRequestOptions Options(size_t maxBytes) {
  engine::WebRequestOptions o;
  o.connectTimeoutSeconds = CrossPromotionSettings::connectTimeoutSeconds;
  o.totalTimeoutSeconds = CrossPromotionSettings::requestTimeoutSeconds;
  o.maxBodyBytes = maxBytes;
  return o;
}

std::string FeedPath() {
  return engine::Device::persistentDataPath() + "/" + std::string(CPHandler::kFeedFileName);
}

}  // namespace

// Replaces the whole state, so the same seed repeats the same sequence of draws.
void CPRandom::Seed(uint64_t seed) { CPRandomState() = seed ^ 0xC0FFEE5EEDull; }

// The upper end is exclusive: Range(0, 10) takes z % 10 and gives 0 to 9. An empty or reversed
// range returns lo without advancing the state.
int CPRandom::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // splitmix64
  uint64_t z = (CPRandomState() += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return lo + static_cast<int>(z % static_cast<uint64_t>(hi - lo));
}

std::string_view CPHandler::ToString(State s) {
  switch (s) {
    case State::Testing: return "testing";
    case State::Offline: return "offline";
    case State::DownloadingFeed: return "downloading feed";
    case State::FeedFailed: return "feed failed";
    case State::DownloadingPictures: return "downloading pictures";
    case State::Ready: return "ready";
  }
  return "?";
}

// The last handler to wake becomes the instance. A link already set on the object wins over the
// one in the settings.
void CPHandler::Awake() {
  Instance = engine::Ref<CPHandler>(this);
  if (jsonLink.empty()) jsonLink = CrossPromotionSettings::feedUrl;
}

void CPHandler::Start() {
  cpDownloadedData.clear();
  StartCoroutine(TestReachability());
}

// Textures are registered with the painter by name, not owned by the entries, so each name
// recorded in textures_ has to be given back here.
void CPHandler::OnDestroy() {
  request_.reset();
  for (const std::string& t : textures_) engine::Painter::UnregisterTexture(t);
  textures_.clear();
}

engine::Coroutine CPHandler::TestReachability() {
  state_ = State::Testing;
  request_ = engine::WebRequest::Get(CrossPromotionSettings::reachabilityUrl, Options(1 << 20));
  co_await engine::WaitUntil([this] { return request_->Poll(); });
  // Only success counts and the page's body is dropped. The answer is read before the reset, which
  // destroys the request holding it.
  bool connected = request_->result().ok;
  request_.reset();
  if (!connected) {
    state_ = State::Offline;
    engine::Log::Info("Internet Not Available");
    engine::Analytics::NewErrorEvent(engine::AnalyticsErrorSeverity::Debug, "Internet Not Available");
    co_return;
  }
  engine::Log::Info("Internet Available");
  isInternetConnected = true;
  StartCoroutine(DownloadFeed());
}

engine::Coroutine CPHandler::DownloadFeed() {
  state_ = State::DownloadingFeed;
  // The state already reads "downloading feed" during this wait, though no request exists yet.
  co_await engine::WaitForSeconds(kFeedDelaySeconds);
  request_ = engine::WebRequest::Get(jsonLink, Options(CrossPromotionSettings::maxFeedBytes));
  co_await engine::WaitUntil([this] { return request_->Poll(); });
  engine::WebResult result = std::move(request_->result());
  request_.reset();
  if (!result.ok) {
    state_ = State::FeedFailed;
    engine::Log::Error(result.error);
    co_return;
  }
  std::string writeError;
  // After a good write the feed is parsed from the file, otherwise from memory. Both ways end in
  // DeserializeFeed, so the same rules apply.
  if (WriteFileAtomically(FeedPath(), result.body, &writeError)) {
    status = DeserializeJson();
  } else {
    // What is on disk now is an older copy, or nothing: the feed is the one just downloaded.
    engine::Log::Infof("cp.json not written: {}", writeError);
    status = DeserializeFeed(result.body);
  }
  co_await engine::NextFrame();
  if (!status) {
    state_ = State::FeedFailed;
    co_return;
  }
  state_ = State::DownloadingPictures;
  StartCoroutine(DownloadPictures());
}

// The loop keeps a reference into crossPromotionData across its waits, so that vector must not be
// replaced until the loop ends.
engine::Coroutine CPHandler::DownloadPictures() {
  int index = 0;
  for (const CP& entry : crossPromotionData) {
    if (entry.active == 0 || entry.bundleID == GameSettings::applicationIdentifier) continue;
    if (!IsPlainBundleID(entry.bundleID)) {
      engine::Log::Infof("CP skipped: {} is not an application identifier", engine::Quote(entry.bundleID, kLoggedTextLength));
      continue;
    }
    CPDownloadData data;
    data.gameName = entry.gameName;
    data.bundleID = entry.bundleID;
    data.active = entry.active;
    data.priority = entry.priority;
    // The index advances only for entries that pass the checks above. With an inactive entry
    // followed by two usable ones, the names are cp/0/large, cp/0/small, cp/1/large and
    // cp/1/small.
    const std::string base = "cp/" + std::to_string(index++);
    // Large picture first, as the panels' order of need.
    for (int which = 0; which < 2; ++which) {
      const std::string& link = which == 0 ? entry.largeCpLink : entry.smallCpLink;
      status = false;
      co_await StartCoroutine(LoadPicture(link, base + (which == 0 ? "/large" : "/small")));
      if (!tempSprite.empty()) {
        (which == 0 ? data.largeCP : data.smallCP) = tempSprite;
        // Cleared at once, or a failed download next would be taken for this picture.
        tempSprite.clear();
      } else {
        // The entry is still added, with an empty picture name. EntryComplete then fails for it,
        // so one lost picture keeps the whole list from the panels.
        pictureFailed_ = true;
        engine::Log::Info("TempSprite is Null");
      }
    }
    cpDownloadedData.push_back(std::move(data));
  }
  // Ready means that every entry has been tried, not that every picture arrived. A feed without
  // usable entries gets here too.
  state_ = State::Ready;
}

// The strings are taken by value so that the coroutine owns them across its wait.
engine::Coroutine CPHandler::LoadPicture(std::string url, std::string textureName) {
  request_ = engine::WebRequest::Get(url, Options(CrossPromotionSettings::maxPictureBytes));
  co_await engine::WaitUntil([this] { return request_->Poll(); });
  engine::WebResult result = std::move(request_->result());
  request_.reset();
  if (!result.ok) {
    engine::Log::Info(result.error);
  } else {
    engine::DecodedImage image;
    std::string why;
    if (!engine::DecodeImage(result.body, CrossPromotionSettings::maxPictureSide, image, &why)) {
      engine::Log::Infof("{}: {}", engine::Printable(url, kLoggedTextLength), why);
    } else if (engine::Painter::RegisterTexture(textureName, image.rgba.data(), image.width, image.height)) {
      textures_.push_back(textureName);
      tempSprite = textureName;
    }
  }
  // Set after a failure too: it marks the end of the attempt. Success shows only in a tempSprite
  // that is not empty.
  status = true;
}

bool CPHandler::DeserializeJson() {
  std::optional<std::string> text = ReadWholeFile(FeedPath());
  return text && DeserializeFeed(*text);
}

bool CPHandler::DeserializeFeed(std::string_view text) {
  // Parsed into a local list first, so a bad document leaves the earlier entries untouched.
  std::vector<CP> entries;
  if (!ParseFeed(text, entries)) return false;
  crossPromotionData = std::move(entries);
  return true;
}

bool CPHandler::ParseFeed(std::string_view text, std::vector<CP>& out) { return ParseCPFeed(text, out); }

// The game:: prefix is needed: without it the name would find this member and call itself forever.
bool CPHandler::IsPlainBundleID(std::string_view id) { return game::IsPlainBundleID(id); }

std::string CPHandler::StorePageUrl(std::string_view bundleID) {
  std::string encoded;
  // The unsigned type matters, as std::isalnum is undefined for negative values. Reserved bytes
  // become hex, so "a b" turns into "a%20b".
  for (unsigned char c : bundleID) {
    bool unreserved = std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
    encoded += unreserved ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
  }
  std::string url = CrossPromotionSettings::storePageTemplate;
  size_t at = url.find("{id}");
  // A template without the placeholder gets the identifier appended; otherwise only the first
  // "{id}", 4 characters long, is replaced.
  if (at == std::string::npos) return url + encoded;
  return url.replace(at, 4, encoded);
}

void CPHandler::OpenStorePage(std::string_view bundleID) {
  // Checked again here because the panels' built-in entries never went through the check in
  // DownloadPictures.
  if (!IsPlainBundleID(bundleID)) {
    engine::Log::Infof("store page not opened for {}", engine::Quote(bundleID, kLoggedTextLength));
    return;
  }
  engine::Device::OpenURL(StorePageUrl(bundleID));
}

bool CPHandler::EntryComplete(const CPDownloadData& d) const {
  return d.isCurrentGame || (!d.largeCP.empty() && !d.smallCP.empty());
}

// The pointer leads into cpDownloadedData, so a caller that keeps the entry must copy it, as
// CP_Interstitial does.
const CPDownloadData* CPHandler::GetCrossPromotion() {
  if (cpDownloadedData.empty()) return nullptr;
  // The list fills one entry at a time: handing out its first entries while the rest still
  // download would promote a part of the feed, and then switch.
  if (state_ != State::Ready) {
    engine::Log::Info("Data is not downloaded Yet");
    return nullptr;
  }
  for (const CPDownloadData& d : cpDownloadedData) {
    if (!EntryComplete(d)) {
      engine::Log::Info("Data is not downloaded Yet");
      return nullptr;
    }
  }
  // Entries that promote this very game are never downloaded, so this ends; the bound only
  // guards a list built by hand.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const CPDownloadData* chosen = nullptr;
    for (const CPDownloadData& d : cpDownloadedData) {
      if (d.priority == 1) {
        chosen = &d;
        break;
      }
    }
    int roll = CPRandom::Range(0, 10);
    // The first entry with priority 1 is kept on rolls 0 to 7; 8 and 9 draw from the whole list,
    // which includes it. With four entries it comes up 0.8 + 0.2 / 4 = 85% of the time. Without
    // such an entry all have equal chances.
    if (!chosen || roll >= 8)
      chosen = &cpDownloadedData[CPRandom::Range(0, static_cast<int>(cpDownloadedData.size()))];
    if (!chosen->isCurrentGame) return chosen;
    engine::Log::Info("CP is same as this game Choosing Again:" + GameSettings::applicationIdentifier);
  }
  return nullptr;
}

void CPHandler::ShowInterstitialCP() {
  CPHandler* handler = Instance.get();
  if (handler && handler->interstitialCP) handler->interstitialCP->SetActive(true);
}

}  // namespace game

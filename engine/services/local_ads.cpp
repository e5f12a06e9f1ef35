// How the local providers keep their clock: requests made on the main thread become commands
// stamped with the frame's unscaled time; commands and the timers they set run only when the
// frame loop asks the provider to catch up to a time (MainThread::Source), on the worker thread
// (house) or inline (scripted). An event is a timer due at some unscaled time; it fires during
// the first catch-up at or after that time, so thread scheduling never moves it to another frame.
// State the main thread reads (what is loaded, what shows, counters) is a mirror updated through
// posts from the same timers, in event order.
#include "engine/services/local_ads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <limits>
#include <new>
#include <thread>

#include <unistd.h>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class Core;
class LocalRewardedAd;
using CorePtr = std::shared_ptr<Core>;

const AdValue kPaidValue{1000, "USD"};

struct Counters {
  int requested[3] = {};
  int loaded[3] = {};
  int failedToLoad[3] = {};
  int shown[3] = {};
  int rewarded = 0;
  int closedEarly = 0;
};

class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(const AdSettings& s, bool threaded, bool autoFinish, std::string name)
      : settings(s), threaded(threaded), autoFinish(autoFinish), name(std::move(name)) {
    w.fill = s.fill;
    w.rng = s.seed ? s.seed : 1;
  }

  void StartWorker() {
    if (!threaded) return;
    workerPid_ = getpid();
    worker_ = std::make_unique<std::thread>([this] { WorkerLoop(); });
  }
  void StopWorker() {
    if (worker_ && workerPid_ != getpid()) AfterFork();
    {
      std::lock_guard lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    if (worker_ && workerPid_ == getpid() && worker_->joinable()) worker_->join();
    // What is still pending holds ads that hold this core: let both go.
    commands_.clear();
    timers_.clear();
    w.onReward = nullptr;
    w.onClose = nullptr;
    w.heldInit = nullptr;
    w.rewardedAds.clear();
  }

  // Main thread: a request, run at the next catch-up with the time it was made.
  void Submit(std::function<void(double issuedAt)> command) {
    double now = Time::state().unscaledTime;
    std::lock_guard lock(m_);
    commands_.push_back({now, std::move(command)});
  }

  void CatchUp(double now) {
    if (!threaded) {
      Process(now);
      return;
    }
    if (workerPid_ != getpid()) {  // a forked child has no copy of the worker: start its own
      AfterFork();
      StartWorker();
    }
    std::unique_lock lock(m_);
    if (commands_.empty() && nextDue_ > now) return;  // nothing can fall due: no need to wake it
    target_ = now;
    const uint64_t request = ++requested_;
    cv_.notify_all();
    done_.wait(lock, [&] { return stop_ || answered_ >= request; });
  }

  // Worker side (commands and timers): schedule `fn` at unscaled time `due`.
  void At(double due, std::function<void()> fn) {
    timers_.push_back({due, ++timerSeq_, std::move(fn)});
    std::push_heap(timers_.begin(), timers_.end(), Later);
  }

  bool Fills(AdKind kind) {
    if (kind != AdKind::AppOpen && w.ready != "any") {
      if (w.ready == "none") return false;
      if ((w.ready == "rewarded") != (kind == AdKind::RewardedVideo)) return false;
    }
    if (w.fill >= 1.0) return true;
    if (w.fill <= 0.0) return false;
    w.rng ^= w.rng << 13;  // xorshift64: the same seed and requests give the same fills
    w.rng ^= w.rng >> 7;
    w.rng ^= w.rng << 17;
    return static_cast<double>(w.rng >> 11) / static_cast<double>(1ull << 53) < w.fill;
  }

  // Worker side: a load result for `kind` after the latency.
  void LoadLater(double issuedAt, AdKind kind, std::function<void(bool filled)> done) {
    const bool filled = Fills(kind);
    Mirror([kind](Core& c) { ++c.counters.requested[static_cast<int>(kind)]; });
    At(issuedAt + w.latency(settings), [this, kind, filled, done] {
      Mirror([kind, filled](Core& c) {
        ++(filled ? c.counters.loaded : c.counters.failedToLoad)[static_cast<int>(kind)];
      });
      done(filled);
    });
  }

  // Worker side: puts an ad on screen. `onReward` runs only when it is watched to the end.
  bool BeginShow(double at, AdKind kind, const std::function<void()>& onOpen, std::function<void()> onReward,
                 std::function<void()> onClose) {
    if (w.showing) return false;
    w.showing = true;
    const int64_t token = ++w.showToken;
    const double seconds = !autoFinish ? 0.0 : kind == AdKind::AppOpen ? settings.appOpenSeconds : w.videoSeconds;
    w.onReward = std::move(onReward);
    w.onClose = std::move(onClose);
    Mirror([kind, at, seconds](Core& c) {
      c.presentation = {true, kind, c.presentation.serial + 1, at, seconds};
      ++c.counters.shown[static_cast<int>(kind)];
      Application::SetPaused(true);
    });
    onOpen();
    if (seconds > 0) At(at + seconds, [this, token] { EndShow(token, true); });
    return true;
  }

  void EndShow(int64_t token, bool watched) {
    if (!w.showing || token != w.showToken) return;
    w.showing = false;
    auto reward = std::move(w.onReward);
    auto close = std::move(w.onClose);
    w.onReward = nullptr;
    w.onClose = nullptr;
    if (watched && reward) reward();
    const bool early = !watched && reward;
    Mirror([early, rewarded = watched && reward != nullptr](Core& c) {
      c.presentation.showing = false;
      if (early) ++c.counters.closedEarly;
      if (rewarded) ++c.counters.rewarded;
      Application::SetPaused(false);
    });
    if (close) close();
  }

  // Worker side: a change to the main thread's view, in event order.
  void Mirror(std::function<void(Core&)> change) {
    std::weak_ptr<Core> self = shared_from_this();
    MainThread::Post([self, change = std::move(change)] {
      if (CorePtr c = self.lock(); c && c->alive) change(*c);
    });
  }

  const AdSettings settings;
  const bool threaded, autoFinish;
  const std::string name;

  // Worker side.
  struct WorkerState {
    bool initialised = false;
    bool holdInit = false;
    std::function<void()> heldInit;
    std::string ready = "any";
    double fill = 1.0;
    double latencySeconds = -1;  // < 0: the settings' value
    double videoSeconds = 5.0;
    uint64_t rng = 1;
    bool showing = false;
    int64_t showToken = 0;
    std::function<void()> onReward, onClose;
    std::vector<std::weak_ptr<LocalRewardedAd>> rewardedAds;
    double latency(const AdSettings& s) const { return latencySeconds >= 0 ? latencySeconds : s.latencySeconds; }
  } w;

  // Main thread.
  bool alive = true;
  bool initialised = false;
  int loadedVideos = 0, heldInterstitials = 0, heldAppOpens = 0;
  std::vector<std::string> testDeviceIds;
  AdPresentation presentation;
  Counters counters;
  std::string ready = "any";
  double fill = 1.0;
  bool holdInit = false;

 private:
  struct Timer {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  // In a forked child the worker is gone, and the lock and signals may still count it as a
  // holder or a waiter: fresh ones replace them (the old ones are left as they are).
  void AfterFork() {
    Abandon(std::move(worker_));
    new (&m_) std::mutex;
    new (&cv_) std::condition_variable;
    new (&done_) std::condition_variable;
  }
  // The handle of a thread that does not exist in this process can be neither joined nor
  // destroyed; it is kept, unused, for the rest of the run.
  static void Abandon(std::unique_ptr<std::thread> t) {
    static std::vector<std::unique_ptr<std::thread>>* kept = new std::vector<std::unique_ptr<std::thread>>;
    if (t) kept->push_back(std::move(t));
  }
  static bool Later(const Timer& a, const Timer& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

  void Process(double now) {
    for (;;) {
      std::deque<std::pair<double, std::function<void(double)>>> batch;
      {
        std::lock_guard lock(m_);
        batch.swap(commands_);
      }
      if (batch.empty()) break;
      for (auto& [at, command] : batch) command(at);
    }
    while (!timers_.empty() && timers_.front().due <= now) {
      std::pop_heap(timers_.begin(), timers_.end(), Later);
      Timer t = std::move(timers_.back());
      timers_.pop_back();
      t.fn();
    }
  }

  void WorkerLoop() {
    std::unique_lock lock(m_);
    for (;;) {
      cv_.wait(lock, [&] { return stop_ || requested_ > answered_; });
      if (stop_) return;
      const double now = target_;
      const uint64_t request = requested_;
      lock.unlock();
      Process(now);
      lock.lock();
      nextDue_ = timers_.empty() ? std::numeric_limits<double>::infinity() : timers_.front().due;
      answered_ = request;
      done_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable cv_, done_;
  std::deque<std::pair<double, std::function<void(double)>>> commands_;
  double target_ = 0;                        // the time the last catch-up asked for
  uint64_t requested_ = 0, answered_ = 0;     // catch-ups asked for and done
  double nextDue_ = std::numeric_limits<double>::infinity();  // the earliest timer, as of the last catch-up
  bool stop_ = false;
  std::unique_ptr<std::thread> worker_;
  pid_t workerPid_ = 0;
  std::vector<Timer> timers_;  // worker side
  uint64_t timerSeq_ = 0;
};

class LocalRewardedAd final : public RewardedAd, public std::enable_shared_from_this<LocalRewardedAd> {
 public:
  explicit LocalRewardedAd(CorePtr core) : core_(std::move(core)) {}

  void LoadAd(const AdRequest&) override {
    if (!core_->alive) return;
    core_->Submit([self = shared_from_this()](double at) { self->LoadOnWorker(at); });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!core_->alive) return;
    core_->Submit([self = shared_from_this()](double at) { self->ShowOnWorker(at); });
  }

  // Worker side.
  void Drop() {
    if (state_ != State::Loaded) return;
    state_ = State::Idle;
    MirrorLoaded(false);
  }

 private:
  enum class State { Idle, Loading, Loaded, Showing };

  void LoadOnWorker(double at) {
    if (state_ == State::Loading || state_ == State::Loaded) return;
    state_ = State::Loading;
    std::weak_ptr<LocalRewardedAd> weak = shared_from_this();
    core_->LoadLater(at, AdKind::RewardedVideo, [weak](bool filled) {
      auto self = weak.lock();
      if (!self || self->state_ != State::Loading) return;
      if (!filled) {
        self->state_ = State::Idle;
        self->OnAdFailedToLoad.Raise("No fill");
        return;
      }
      self->state_ = State::Loaded;
      self->MirrorLoaded(true);
      self->OnAdLoaded.Raise();
    });
  }

  void ShowOnWorker(double at) {
    if (state_ != State::Loaded) {
      OnAdFailedToShow.Raise("The ad is not ready.");
      return;
    }
    auto self = shared_from_this();
    const bool began = core_->BeginShow(
        at, AdKind::RewardedVideo,
        [self] {
          self->OnAdOpening.Raise();
          self->OnPaidEvent.Raise(kPaidValue);
        },
        [self] { self->OnUserEarnedReward.Raise({self->core_->settings.rewardAmount, self->core_->settings.rewardType}); },
        [self] {
          self->state_ = State::Idle;
          self->OnAdClosed.Raise();
        });
    if (!began) {
      OnAdFailedToShow.Raise("Another ad is showing.");
      return;
    }
    state_ = State::Showing;
    MirrorLoaded(false);
  }

  void MirrorLoaded(bool loaded) {
    std::weak_ptr<LocalRewardedAd> weak = shared_from_this();
    core_->Mirror([weak, loaded](Core& c) {
      auto self = weak.lock();
      if (!self || self->loaded_ == loaded) return;
      self->loaded_ = loaded;
      c.loadedVideos += loaded ? 1 : -1;
    });
  }

  CorePtr core_;
  State state_ = State::Idle;  // worker side
  bool loaded_ = false;        // main thread
};

class LocalRewardedInterstitial final : public RewardedInterstitialAd,
                                        public std::enable_shared_from_this<LocalRewardedInterstitial> {
 public:
  explicit LocalRewardedInterstitial(CorePtr core) : core_(std::move(core)) {}

  void Show(std::function<void(AdReward)> onReward) override {
    if (!core_->alive) return;
    core_->Submit([self = shared_from_this(), onReward = std::move(onReward)](double at) {
      self->ShowOnWorker(at, onReward);
    });
  }

 private:
  void ShowOnWorker(double at, const std::function<void(AdReward)>& onReward) {
    if (used_) {
      OnAdFailedToPresentFullScreenContent.Raise("The ad has already been shown.");
      return;
    }
    auto self = shared_from_this();
    const AdReward reward{core_->settings.rewardAmount, core_->settings.rewardType};
    const bool began = core_->BeginShow(
        at, AdKind::RewardedInterstitial,
        [self] {
          self->OnAdDidPresentFullScreenContent.Raise();
          self->OnPaidEvent.Raise(kPaidValue);
        },
        [onReward, reward] {
          if (onReward) onReward(reward);
        },
        [self] { self->OnAdDidDismissFullScreenContent.Raise(); });
    if (!began) {
      OnAdFailedToPresentFullScreenContent.Raise("Another ad is showing.");
      return;
    }
    used_ = true;
    core_->Mirror([](Core& c) { --c.heldInterstitials; });
  }

  CorePtr core_;
  bool used_ = false;  // worker side
};

class LocalAppOpenAd final : public AppOpenAd, public std::enable_shared_from_this<LocalAppOpenAd> {
 public:
  explicit LocalAppOpenAd(CorePtr core) : core_(std::move(core)) {}

  void Show() override {
    if (!core_->alive) return;
    core_->Submit([self = shared_from_this()](double at) { self->ShowOnWorker(at); });
  }
  void Destroy() override {
    if (!core_->alive) return;
    core_->Submit([self = shared_from_this()](double) {
      if (self->destroyed_) return;
      self->destroyed_ = true;
      if (!self->used_) self->core_->Mirror([](Core& c) { --c.heldAppOpens; });
    });
  }

 private:
  void ShowOnWorker(double at) {
    if (destroyed_ || used_) {
      OnAdFailedToPresentFullScreenContent.Raise(destroyed_ ? "The ad was destroyed." : "The ad has already been shown.");
      return;
    }
    auto self = shared_from_this();
    const bool began = core_->BeginShow(
        at, AdKind::AppOpen,
        [self] {
          self->OnAdDidPresentFullScreenContent.Raise();
          self->OnAdDidRecordImpression.Raise();
          self->OnPaidEvent.Raise(kPaidValue);
        },
        nullptr, [self] { self->OnAdDidDismissFullScreenContent.Raise(); });
    if (!began) {
      OnAdFailedToPresentFullScreenContent.Raise("Another ad is showing.");
      return;
    }
    used_ = true;
    core_->Mirror([](Core& c) { --c.heldAppOpens; });
  }

  CorePtr core_;
  bool used_ = false, destroyed_ = false;  // worker side
};

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size();
}

class LocalAdProvider final : public AdProvider, public MainThread::Source {
 public:
  LocalAdProvider(const AdSettings& s, bool threaded, bool autoFinish, std::string name)
      : core_(std::make_shared<Core>(s, threaded, autoFinish, std::move(name))) {
    core_->w.videoSeconds = s.videoSeconds;
    core_->fill = s.fill;
    core_->StartWorker();
    MainThread::AddSource(this);
  }
  ~LocalAdProvider() override {
    MainThread::RemoveSource(this);
    core_->alive = false;
    core_->StopWorker();
    if (core_->presentation.showing) Application::SetPaused(false);
  }

  void CatchUp(double now) override { core_->CatchUp(now); }

  void Initialize(std::function<void()> onInitComplete) override {
    core_->Submit([c = core_.get(), onInitComplete](double at) {
      auto complete = [c, onInitComplete] {
        if (c->w.initialised) return;
        c->w.initialised = true;
        c->Mirror([](Core& m) { m.initialised = true; });
        if (onInitComplete) onInitComplete();
      };
      if (c->w.holdInit) c->w.heldInit = complete;
      else c->At(at + c->settings.initialiseSeconds, complete);
    });
  }

  void SetTestDeviceIds(std::vector<std::string> ids) override { core_->testDeviceIds = std::move(ids); }

  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string&) override {
    auto ad = std::make_shared<LocalRewardedAd>(core_);
    core_->Submit([c = core_.get(), weak = std::weak_ptr<LocalRewardedAd>(ad)](double) { c->w.rewardedAds.push_back(weak); });
    return ad;
  }

  void LoadRewardedInterstitial(const std::string&, const AdRequest&,
                                AdLoadCallback<RewardedInterstitialAd> onLoaded) override {
    core_->Submit([c = core_.get(), onLoaded](double at) {
      c->LoadLater(at, AdKind::RewardedInterstitial, [c, onLoaded](bool filled) {
        if (!filled) {
          if (onLoaded) onLoaded(nullptr, "No fill");
          return;
        }
        auto ad = std::make_shared<LocalRewardedInterstitial>(c->shared_from_this());
        c->Mirror([](Core& m) { ++m.heldInterstitials; });
        if (onLoaded) onLoaded(ad, "");
      });
    });
  }

  void LoadAppOpen(const std::string&, ScreenOrientation, const AdRequest&, AdLoadCallback<AppOpenAd> onLoaded) override {
    core_->Submit([c = core_.get(), onLoaded](double at) {
      c->LoadLater(at, AdKind::AppOpen, [c, onLoaded](bool filled) {
        if (!filled) {
          if (onLoaded) onLoaded(nullptr, "No fill");
          return;
        }
        auto ad = std::make_shared<LocalAppOpenAd>(c->shared_from_this());
        c->Mirror([](Core& m) { ++m.heldAppOpens; });
        if (onLoaded) onLoaded(ad, "");
      });
    });
  }

  const AdPresentation& presentation() const override { return core_->presentation; }

  void CloseShownAd() override {
    core_->Submit([c = core_.get()](double) { c->EndShow(c->w.showToken, false); });
  }
  void FinishShownAd() override {
    core_->Submit([c = core_.get()](double) { c->EndShow(c->w.showToken, true); });
  }

  nlohmann::json Describe() const override {
    const Core& c = *core_;
    nlohmann::json loaded = nlohmann::json::array();
    if (c.loadedVideos > 0) loaded.push_back("rewarded");
    if (c.heldInterstitials > 0) loaded.push_back("interstitial");
    if (c.heldAppOpens > 0) loaded.push_back("appOpen");
    auto perKind = [](const int (&v)[3]) {
      return nlohmann::json{{"rewarded", v[0]}, {"interstitial", v[1]}, {"appOpen", v[2]}};
    };
    const double now = Time::state().unscaledTime;
    return {{"provider", c.name},
            {"initialised", c.initialised},
            {"loaded", loaded},
            {"showing", c.presentation.showing ? nlohmann::json(ToString(c.presentation.kind)) : nlohmann::json()},
            {"remaining", c.presentation.showing ? c.presentation.remaining(now) : 0.0},
            {"fill", c.fill},
            {"ready", c.ready},
            {"requested", perKind(c.counters.requested)},
            {"loadedCount", perKind(c.counters.loaded)},
            {"failedToLoad", perKind(c.counters.failedToLoad)},
            {"shown", perKind(c.counters.shown)},
            {"rewarded", c.counters.rewarded},
            {"closedEarly", c.counters.closedEarly}};
  }

  std::string Set(const std::string& key, const std::string& value) override {
    Core* c = core_.get();
    double number = 0;
    if (key == "fill") {
      if (!ParseNumber(value, number) || number < 0 || number > 1) return "fill must be a number from 0 to 1";
      c->fill = number;
      c->Submit([c, number](double) { c->w.fill = number; });
    } else if (key == "ready") {
      if (value != "any" && value != "rewarded" && value != "interstitial" && value != "none")
        return "ready must be any, rewarded, interstitial or none";
      c->ready = value;
      c->Submit([c, value](double) {
        c->w.ready = value;
        if (value == "any" || value == "rewarded") return;
        for (auto& weak : c->w.rewardedAds)
          if (auto ad = weak.lock()) ad->Drop();
      });
    } else if (key == "initialised") {
      if (value != "true" && value != "false") return "initialised must be true or false";
      const bool on = value == "true";
      if (!on && c->initialised) return "the service has already reported its initialisation";
      c->holdInit = !on;
      c->Submit([c, on](double at) {
        c->w.holdInit = !on;
        if (on && c->w.heldInit) c->At(at, std::exchange(c->w.heldInit, nullptr));
      });
    } else if (key == "latencySeconds" || key == "videoSeconds") {
      if (!ParseNumber(value, number) || number < 0) return key + " must be a number >= 0";
      const bool latency = key == "latencySeconds";
      c->Submit([c, number, latency](double) { (latency ? c->w.latencySeconds : c->w.videoSeconds) = number; });
    } else {
      return "unknown key '" + key + "' (fill, ready, initialised, latencySeconds, videoSeconds, provider)";
    }
    return "";
  }

 private:
  CorePtr core_;
};

}  // namespace

std::unique_ptr<AdProvider> MakeHouseAdProvider(const AdSettings& settings) {
  return std::make_unique<LocalAdProvider>(settings, true, true, "house");
}

std::unique_ptr<AdProvider> MakeScriptedAdProvider(const AdSettings& settings) {
  AdSettings s = settings;
  s.initialiseSeconds = 0;
  s.latencySeconds = 0;
  return std::make_unique<LocalAdProvider>(s, false, false, "scripted");
}

}  // namespace engine

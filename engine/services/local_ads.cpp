// How the local providers keep their clock: requests made on the main thread become commands
// stamped with the frame's unscaled time; commands and the timers they set run only when the
// frame loop asks the provider to catch up to a time (MainThread::Source), on the worker thread
// (house) or inline (scripted). An outcome is a timer due at some unscaled time; it fires during
// the first catch-up at or after that time, so thread scheduling never moves it to another frame.
//
// Outcomes reach the game as outside input: the worker posts each one as a record on the "ads"
// channel (outside_input.h), so a recording carries them. At the frame's input stage the main
// thread takes the record, updates what it shows of the service (what is loaded, what is on
// screen, the counters, the system pause) and hands the ad's event back to the service's thread,
// which raises it at the next catch-up, as a real service would, for the game's handlers to post
// to the main thread. While a replay plays, requests are not served: the recorded records are
// taken instead, and their events are raised the same way.
#include "engine/services/local_ads.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <new>
#include <thread>

#include <unistd.h>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/outside_input.h"
#include "engine/core/time.h"

namespace engine {
namespace {

class Core;
using CorePtr = std::shared_ptr<Core>;
using Record = nlohmann::json;

constexpr const char* kChannel = "ads";
const AdValue kPaidValue{1000, "USD"};

int Index(AdKind k) { return static_cast<int>(k); }
AdKind KindAt(int i) { return i == 1 ? AdKind::RewardedInterstitial : i == 2 ? AdKind::AppOpen : AdKind::RewardedVideo; }

struct Counters {
  int requested[3] = {};
  int loaded[3] = {};
  int failedToLoad[3] = {};
  int shown[3] = {};
  int rewarded = 0;
  int closedEarly = 0;
};

std::string Text(const Record& r, const char* key) {
  auto it = r.find(key);
  return it != r.end() && it->is_string() ? it->get<std::string>() : std::string();
}

AdReward RewardOf(const Record& r) { return {r.value("amount", 0.0), Text(r, "type")}; }
AdValue PaidOf(const Record& r) { return {r.value("micros", int64_t{0}), Text(r, "currency")}; }
Record RewardRecord(const AdSettings& s) { return {{"amount", s.rewardAmount}, {"type", s.rewardType}}; }
Record PaidRecord() { return {{"micros", kPaidValue.valueMicros}, {"currency", kPaidValue.currencyCode}}; }

// An ad object the game holds (main thread); its events are raised on the service's thread.
class LocalAd {
 public:
  virtual ~LocalAd() = default;
  // Main thread: an event of this ad taken from a record.
  virtual void Take(Core& core, const std::string& event, const Record& r) = 0;
};

class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(const AdSettings& s, bool threaded, bool autoFinish, std::string name)
      : settings(s), threaded(threaded), autoFinish(autoFinish), name(std::move(name)) {
    w.fill = s.fill;
    w.videoSeconds = s.videoSeconds;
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
    pendingLoads.clear();
    initCallbacks.clear();
    ads.clear();
  }

  // Main thread: a request to the service, run at the next catch-up with the time it was made.
  // A replay serves none: the recording says what came of them.
  void Request(std::function<void(double issuedAt)> command) {
    if (OutsideInput::replaying()) return;
    Submit(std::move(command));
  }
  // Main thread: `raise` runs on the service's side at the next catch-up.
  void RaiseLater(std::function<void()> raise) {
    Submit([raise = std::move(raise)](double) { raise(); });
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

  // ---- Worker side (commands and timers) ----

  // Schedules `fn` at unscaled time `due`.
  void At(double due, std::function<void()> fn) {
    timers_.push_back({due, ++timerSeq_, std::move(fn)});
    std::push_heap(timers_.begin(), timers_.end(), Later);
  }

  // An outcome, handed to the game through the outside-input channel.
  void Emit(const Record& r) const { OutsideInput::Post(kChannel, r.dump()); }
  void EmitAd(int64_t id, const char* event, Record extra = Record::object()) const {
    extra["ev"] = "ad";
    extra["id"] = id;
    extra["e"] = event;
    Emit(std::move(extra));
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

  // A load result for `kind` after the latency.
  void LoadLater(double issuedAt, AdKind kind, std::function<void(bool filled)> done) {
    const bool filled = Fills(kind);
    Emit({{"ev", "requested"}, {"kind", Index(kind)}});
    At(issuedAt + w.latency(settings), [filled, done = std::move(done)] { done(filled); });
  }

  void Initialise(double at, int64_t request) {
    if (w.initialised) {
      Emit({{"ev", "init"}, {"req", request}});
      return;
    }
    w.initRequests.push_back(request);
    if (!w.holdInit && !w.initScheduled) ScheduleInit(at + settings.initialiseSeconds);
  }
  void ScheduleInit(double due) {
    w.initScheduled = true;
    At(due, [this] {
      w.initScheduled = false;
      if (w.holdInit || w.initialised) return;
      w.initialised = true;
      for (int64_t request : std::exchange(w.initRequests, {})) Emit({{"ev", "init"}, {"req", request}});
    });
  }

  // Puts an ad on screen. `onReward` runs only when it is watched to the end.
  bool BeginShow(double at, AdKind kind, const std::function<void()>& onOpen, std::function<void()> onReward,
                 std::function<void()> onClose) {
    if (w.showing) return false;
    w.showing = true;
    const int64_t token = ++w.showToken;
    const double seconds = !autoFinish ? 0.0 : kind == AdKind::AppOpen ? settings.appOpenSeconds : w.videoSeconds;
    w.onReward = std::move(onReward);
    w.onClose = std::move(onClose);
    Emit({{"ev", "show"}, {"kind", Index(kind)}, {"at", at}, {"seconds", seconds}});
    onOpen();
    if (seconds > 0) At(at + seconds, [this, token] { EndShow(token, true); });
    return true;
  }

  void EndShow(int64_t token, bool watched) {
    if (!w.showing || token != w.showToken) return;
    w.showing = false;
    auto reward = std::exchange(w.onReward, nullptr);
    auto close = std::exchange(w.onClose, nullptr);
    if (watched && reward) reward();
    Emit({{"ev", "end"}, {"early", !watched && reward != nullptr}, {"rewarded", watched && reward != nullptr}});
    if (close) close();
  }

  // Puts ad `id` on screen: it raises `opened` and a paid event as it opens, the reward when
  // `pays` and it is watched to the end, `closed` as it goes (after `onClose`). False, with
  // `failed` raised, while another ad shows.
  bool Present(int64_t id, double at, AdKind kind, std::vector<const char*> opened, bool pays, const char* closed,
               const char* failed, std::function<void()> onClose = nullptr) {
    std::function<void()> reward;
    if (pays) reward = [this, id] { EmitAd(id, "reward", RewardRecord(settings)); };
    const bool began = BeginShow(
        at, kind,
        [this, id, opened = std::move(opened)] {
          for (const char* e : opened) EmitAd(id, e);
          EmitAd(id, "paid", PaidRecord());
        },
        std::move(reward),
        [this, id, closed, onClose = std::move(onClose)] {
          if (onClose) onClose();
          EmitAd(id, closed);
        });
    if (!began) EmitAd(id, failed, {{"err", "Another ad is showing."}});
    return began;
  }

  // What the service knows of each ad, by id.
  struct WorkerAd {
    enum class State { Idle, Loading, Loaded, Showing } state = State::Idle;
    bool used = false, destroyed = false;
  };

  const AdSettings settings;
  const bool threaded, autoFinish;
  const std::string name;

  struct WorkerState {
    bool initialised = false;
    bool holdInit = false;
    bool initScheduled = false;
    std::vector<int64_t> initRequests;
    std::string ready = "any";
    double fill = 1.0;
    double latencySeconds = -1;  // < 0: the settings' value
    double videoSeconds = 5.0;
    uint64_t rng = 1;
    bool showing = false;
    int64_t showToken = 0;
    std::function<void()> onReward, onClose;
    std::map<int64_t, WorkerAd> ads;
    double latency(const AdSettings& s) const { return latencySeconds >= 0 ? latencySeconds : s.latencySeconds; }
  } w;

  // ---- Main thread ----

  // A record from the channel (this core's own, live or replayed).
  void Take(const Record& r);

  int64_t NextId() { return ++lastId; }

  bool alive = true;
  bool initialised = false;
  int loadedVideos = 0, heldInterstitials = 0, heldAppOpens = 0;
  std::vector<std::string> testDeviceIds;
  AdPresentation presentation;
  Counters counters;
  std::string ready = "any";
  double fill = 1.0;
  bool holdInit = false;
  int64_t lastId = 0;
  std::map<int64_t, std::function<void()>> initCallbacks;
  struct PendingLoad {
    AdKind kind;
    std::function<void(std::shared_ptr<LocalAd>, std::string)> done;  // raises the game's callback
  };
  std::map<int64_t, PendingLoad> pendingLoads;
  std::map<int64_t, std::shared_ptr<LocalAd>> ads;  // kept while the service lives, as a shown ad outlives the game's hold on it

 private:
  struct Timer {
    double due;
    uint64_t seq;
    std::function<void()> fn;
  };
  void Submit(std::function<void(double issuedAt)> command) {
    double now = Time::state().unscaledTime;
    std::lock_guard lock(m_);
    commands_.push_back({now, std::move(command)});
  }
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

class LocalRewardedAd final : public RewardedAd, public LocalAd, public std::enable_shared_from_this<LocalRewardedAd> {
 public:
  LocalRewardedAd(CorePtr core, int64_t id) : core_(std::move(core)), id_(id) {}

  void LoadAd(const AdRequest&) override {
    if (!core_->alive) return;
    core_->Request([c = core_.get(), id = id_](double at) { LoadOnWorker(*c, id, at); });
  }
  bool IsLoaded() const override { return loaded_; }
  void Show() override {
    if (!core_->alive) return;
    core_->Request([c = core_.get(), id = id_](double at) { ShowOnWorker(*c, id, at); });
  }

  // Worker side: a reward video no longer on offer.
  static void Drop(Core& c, int64_t id, Core::WorkerAd& a) {
    if (a.state != Core::WorkerAd::State::Loaded) return;
    a.state = Core::WorkerAd::State::Idle;
    c.EmitAd(id, "unloaded");
  }

  void Take(Core& c, const std::string& e, const Record& r) override {
    auto self = shared_from_this();
    if (e == "loaded") {
      ++c.counters.loaded[0];
      SetLoaded(c, true);
      c.RaiseLater([self] { self->OnAdLoaded.Raise(); });
    } else if (e == "failedToLoad") {
      ++c.counters.failedToLoad[0];
      c.RaiseLater([self, err = Text(r, "err")] { self->OnAdFailedToLoad.Raise(err); });
    } else if (e == "unloaded") {
      SetLoaded(c, false);
    } else if (e == "opening") {
      c.RaiseLater([self] { self->OnAdOpening.Raise(); });
    } else if (e == "failedToShow") {
      c.RaiseLater([self, err = Text(r, "err")] { self->OnAdFailedToShow.Raise(err); });
    } else if (e == "reward") {
      c.RaiseLater([self, reward = RewardOf(r)] { self->OnUserEarnedReward.Raise(reward); });
    } else if (e == "closed") {
      c.RaiseLater([self] { self->OnAdClosed.Raise(); });
    } else if (e == "paid") {
      c.RaiseLater([self, paid = PaidOf(r)] { self->OnPaidEvent.Raise(paid); });
    }
  }

 private:
  using State = Core::WorkerAd::State;

  static void LoadOnWorker(Core& c, int64_t id, double at) {
    Core::WorkerAd& a = c.w.ads[id];
    if (a.state == State::Loading || a.state == State::Loaded) return;
    a.state = State::Loading;
    c.LoadLater(at, AdKind::RewardedVideo, [&c, id](bool filled) {
      auto it = c.w.ads.find(id);
      if (it == c.w.ads.end() || it->second.state != State::Loading) return;
      it->second.state = filled ? State::Loaded : State::Idle;
      if (filled) c.EmitAd(id, "loaded");
      else c.EmitAd(id, "failedToLoad", {{"err", "No fill"}});
    });
  }

  static void ShowOnWorker(Core& c, int64_t id, double at) {
    Core::WorkerAd& a = c.w.ads[id];
    if (a.state != State::Loaded) {
      c.EmitAd(id, "failedToShow", {{"err", "The ad is not ready."}});
      return;
    }
    if (!c.Present(id, at, AdKind::RewardedVideo, {"opening"}, true, "closed", "failedToShow",
                   [&c, id] { c.w.ads[id].state = State::Idle; }))
      return;
    a.state = State::Showing;
    c.EmitAd(id, "unloaded");
  }

  void SetLoaded(Core& c, bool loaded) {
    if (loaded_ == loaded) return;
    loaded_ = loaded;
    c.loadedVideos += loaded ? 1 : -1;
  }

  CorePtr core_;
  const int64_t id_;
  bool loaded_ = false;  // main thread
};

class LocalRewardedInterstitial final : public RewardedInterstitialAd,
                                        public LocalAd,
                                        public std::enable_shared_from_this<LocalRewardedInterstitial> {
 public:
  LocalRewardedInterstitial(CorePtr core, int64_t id) : core_(std::move(core)), id_(id) {}

  void Show(std::function<void(AdReward)> onReward) override {
    if (!core_->alive) return;
    onReward_ = std::move(onReward);
    core_->Request([c = core_.get(), id = id_](double at) { ShowOnWorker(*c, id, at); });
  }

  void Take(Core& c, const std::string& e, const Record& r) override {
    auto self = shared_from_this();
    if (e == "used") {
      --c.heldInterstitials;
    } else if (e == "failedToPresent") {
      c.RaiseLater([self, err = Text(r, "err")] { self->OnAdFailedToPresentFullScreenContent.Raise(err); });
    } else if (e == "presented") {
      c.RaiseLater([self] { self->OnAdDidPresentFullScreenContent.Raise(); });
    } else if (e == "dismissed") {
      c.RaiseLater([self] { self->OnAdDidDismissFullScreenContent.Raise(); });
    } else if (e == "paid") {
      c.RaiseLater([self, paid = PaidOf(r)] { self->OnPaidEvent.Raise(paid); });
    } else if (e == "reward") {
      c.RaiseLater([onReward = onReward_, reward = RewardOf(r)] {
        if (onReward) onReward(reward);
      });
    }
  }

 private:
  static void ShowOnWorker(Core& c, int64_t id, double at) {
    Core::WorkerAd& a = c.w.ads[id];
    if (a.used) {
      c.EmitAd(id, "failedToPresent", {{"err", "The ad has already been shown."}});
      return;
    }
    if (!c.Present(id, at, AdKind::RewardedInterstitial, {"presented"}, true, "dismissed", "failedToPresent")) return;
    a.used = true;
    c.EmitAd(id, "used");
  }

  CorePtr core_;
  const int64_t id_;
  std::function<void(AdReward)> onReward_;  // main thread
};

class LocalAppOpenAd final : public AppOpenAd, public LocalAd, public std::enable_shared_from_this<LocalAppOpenAd> {
 public:
  LocalAppOpenAd(CorePtr core, int64_t id) : core_(std::move(core)), id_(id) {}

  void Show() override {
    if (!core_->alive) return;
    core_->Request([c = core_.get(), id = id_](double at) { ShowOnWorker(*c, id, at); });
  }
  void Destroy() override {
    if (!core_->alive) return;
    core_->Request([c = core_.get(), id = id_](double) {
      Core::WorkerAd& a = c->w.ads[id];
      if (a.destroyed) return;
      a.destroyed = true;
      if (!a.used) c->EmitAd(id, "destroyed");
    });
  }

  void Take(Core& c, const std::string& e, const Record& r) override {
    auto self = shared_from_this();
    if (e == "used" || e == "destroyed") {
      --c.heldAppOpens;
    } else if (e == "failedToPresent") {
      c.RaiseLater([self, err = Text(r, "err")] { self->OnAdFailedToPresentFullScreenContent.Raise(err); });
    } else if (e == "presented") {
      c.RaiseLater([self] { self->OnAdDidPresentFullScreenContent.Raise(); });
    } else if (e == "impression") {
      c.RaiseLater([self] { self->OnAdDidRecordImpression.Raise(); });
    } else if (e == "dismissed") {
      c.RaiseLater([self] { self->OnAdDidDismissFullScreenContent.Raise(); });
    } else if (e == "paid") {
      c.RaiseLater([self, paid = PaidOf(r)] { self->OnPaidEvent.Raise(paid); });
    }
  }

 private:
  static void ShowOnWorker(Core& c, int64_t id, double at) {
    Core::WorkerAd& a = c.w.ads[id];
    if (a.destroyed || a.used) {
      c.EmitAd(id, "failedToPresent", {{"err", a.destroyed ? "The ad was destroyed." : "The ad has already been shown."}});
      return;
    }
    if (!c.Present(id, at, AdKind::AppOpen, {"presented", "impression"}, false, "dismissed", "failedToPresent")) return;
    a.used = true;
    c.EmitAd(id, "used");
  }

  CorePtr core_;
  const int64_t id_;
};

void Core::Take(const Record& r) {
  const std::string ev = Text(r, "ev");
  if (ev == "init") {
    initialised = true;
    auto it = initCallbacks.find(r.value("req", int64_t{0}));
    if (it == initCallbacks.end()) return;
    std::function<void()> done = std::move(it->second);
    initCallbacks.erase(it);
    if (done) RaiseLater(std::move(done));
  } else if (ev == "requested") {
    ++counters.requested[Index(KindAt(r.value("kind", 0)))];
  } else if (ev == "load") {
    const int64_t id = r.value("id", int64_t{0});
    auto it = pendingLoads.find(id);
    if (it == pendingLoads.end()) return;
    PendingLoad load = std::move(it->second);
    pendingLoads.erase(it);
    const int k = Index(load.kind);
    if (!r.value("filled", false)) {
      ++counters.failedToLoad[k];
      load.done(nullptr, "No fill");
      return;
    }
    ++counters.loaded[k];
    std::shared_ptr<LocalAd> ad;
    if (load.kind == AdKind::AppOpen) {
      ad = std::make_shared<LocalAppOpenAd>(shared_from_this(), id);
      ++heldAppOpens;
    } else {
      ad = std::make_shared<LocalRewardedInterstitial>(shared_from_this(), id);
      ++heldInterstitials;
    }
    ads[id] = ad;
    load.done(ad, "");
  } else if (ev == "ad") {
    auto it = ads.find(r.value("id", int64_t{0}));
    if (it == ads.end()) return;
    std::shared_ptr<LocalAd> ad = it->second;
    ad->Take(*this, Text(r, "e"), r);
  } else if (ev == "show") {
    const int k = std::clamp(r.value("kind", 0), 0, 2);
    presentation = {true, KindAt(k), presentation.serial + 1, r.value("at", 0.0), r.value("seconds", 0.0)};
    ++counters.shown[k];
    Application::SetCovered(true);
  } else if (ev == "end") {
    presentation.showing = false;
    if (r.value("early", false)) ++counters.closedEarly;
    if (r.value("rewarded", false)) ++counters.rewarded;
    Application::SetCovered(false);
  }
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // NaN passes every range check after it; infinity makes a timer that never fires.
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// The provider whose records the channel hands on (main thread). Records are posted while the
// frame loop catches up and taken in the same frame's input stage, so a provider replaced between
// frames never takes another's.
std::weak_ptr<Core>& Current() {
  static std::weak_ptr<Core> current;
  return current;
}

void TakeRecord(const std::string& payload) {
  CorePtr c = Current().lock();
  if (!c || !c->alive) return;
  Record r = Record::parse(payload, nullptr, false);
  if (!r.is_object()) return;
  c->Take(r);
}

class LocalAdProvider final : public AdProvider, public MainThread::Source {
 public:
  LocalAdProvider(const AdSettings& s, bool threaded, bool autoFinish, std::string name)
      : core_(std::make_shared<Core>(s, threaded, autoFinish, std::move(name))) {
    core_->fill = s.fill;
    Current() = core_;
    OutsideInput::Register(kChannel, TakeRecord);
    core_->StartWorker();
    MainThread::AddSource(this);
  }
  ~LocalAdProvider() override {
    MainThread::RemoveSource(this);
    core_->alive = false;
    core_->StopWorker();
    if (core_->presentation.showing) Application::SetCovered(false);
  }

  void CatchUp(double now) override { core_->CatchUp(now); }

  void Initialize(std::function<void()> onInitComplete) override {
    const int64_t request = core_->NextId();
    core_->initCallbacks[request] = std::move(onInitComplete);
    core_->Request([c = core_.get(), request](double at) { c->Initialise(at, request); });
  }

  void SetTestDeviceIds(std::vector<std::string> ids) override { core_->testDeviceIds = std::move(ids); }

  std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string&) override {
    const int64_t id = core_->NextId();
    auto ad = std::make_shared<LocalRewardedAd>(core_, id);
    core_->ads[id] = ad;
    core_->Request([c = core_.get(), id](double) { c->w.ads[id]; });
    return ad;
  }

  void LoadRewardedInterstitial(const std::string&, const AdRequest&,
                                AdLoadCallback<RewardedInterstitialAd> onLoaded) override {
    Load(AdKind::RewardedInterstitial, [onLoaded](std::shared_ptr<LocalAd> ad, std::string error) {
      if (onLoaded) onLoaded(std::dynamic_pointer_cast<RewardedInterstitialAd>(ad), std::move(error));
    });
  }

  void LoadAppOpen(const std::string&, ScreenOrientation, const AdRequest&, AdLoadCallback<AppOpenAd> onLoaded) override {
    Load(AdKind::AppOpen, [onLoaded](std::shared_ptr<LocalAd> ad, std::string error) {
      if (onLoaded) onLoaded(std::dynamic_pointer_cast<AppOpenAd>(ad), std::move(error));
    });
  }

  const AdPresentation& presentation() const override { return core_->presentation; }

  void CloseShownAd() override {
    core_->Request([c = core_.get()](double) { c->EndShow(c->w.showToken, false); });
  }
  void FinishShownAd() override {
    core_->Request([c = core_.get()](double) { c->EndShow(c->w.showToken, true); });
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
      c->Request([c, number](double) { c->w.fill = number; });
    } else if (key == "ready") {
      if (value != "any" && value != "rewarded" && value != "interstitial" && value != "none")
        return "ready must be any, rewarded, interstitial or none";
      c->ready = value;
      c->Request([c, value](double) {
        c->w.ready = value;
        if (value == "any" || value == "rewarded") return;
        for (auto& [id, ad] : c->w.ads) LocalRewardedAd::Drop(*c, id, ad);
      });
    } else if (key == "initialised") {
      if (value != "true" && value != "false") return "initialised must be true or false";
      const bool on = value == "true";
      if (!on && c->initialised) return "the service has already reported its initialisation";
      c->holdInit = !on;
      c->Request([c, on](double at) {
        c->w.holdInit = !on;
        if (on && !c->w.initialised && !c->w.initScheduled && !c->w.initRequests.empty()) c->ScheduleInit(at);
      });
    } else if (key == "latencySeconds" || key == "videoSeconds") {
      if (!ParseNumber(value, number) || number < 0) return key + " must be a number >= 0";
      const bool latency = key == "latencySeconds";
      c->Request([c, number, latency](double) { (latency ? c->w.latencySeconds : c->w.videoSeconds) = number; });
    } else {
      return "unknown key '" + key + "' (fill, ready, initialised, latencySeconds, videoSeconds, provider)";
    }
    return "";
  }

 private:
  // A rewarded interstitial or app-open load: the ad, if any, gets the request's id.
  void Load(AdKind kind, std::function<void(std::shared_ptr<LocalAd>, std::string)> onLoaded) {
    const int64_t id = core_->NextId();
    Core* c = core_.get();
    core_->pendingLoads[id] = {kind, [c, onLoaded](std::shared_ptr<LocalAd> ad, std::string error) {
                                 c->RaiseLater([onLoaded, ad, error] { onLoaded(ad, error); });
                               }};
    core_->Request([c, kind, id](double at) {
      c->LoadLater(at, kind, [c, kind, id](bool filled) {
        if (filled) c->w.ads[id];
        c->Emit({{"ev", "load"}, {"kind", Index(kind)}, {"id", id}, {"filled", filled}});
      });
    });
  }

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

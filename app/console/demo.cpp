/*
 * Turns what is on screen each frame into per-level statistics and JSON lines. DemoCommand builds
 * a DemoWatcher and adds it to the engine; from then on AfterUpdate drives it: a new player object
 * leads to LevelStarted, frames with a player to Sample, and a result screen to Result, which
 * passes counted wins and skips to Report. Report calls Finish once enough lines are out, and that
 * asks the engine to quit. Level, vitals and profile values come from Inspector topics as JSON,
 * with a default for a missing key.
 */
#include "app/console/demo.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/core/time.h"
#include "engine/ui/joystick.h"

namespace app {

namespace {

// Stands for "no reading yet". Infinity is the neutral start for std::min, so the first real
// sample replaces it without a special case.
constexpr double kNone = std::numeric_limits<double>::infinity();

int Field(const nlohmann::json& topic, const char* key) {
  return topic.is_object() && topic.contains(key) && topic[key].is_number() ? topic[key].get<int>() : 0;
}

// A missing reading comes back as kNone rather than 0, because a 0 would stick as the lowest value
// in Sample.
double Number(const nlohmann::json& topic, const char* key) {
  return topic.is_object() && topic.contains(key) && topic[key].is_number() ? topic[key].get<double>() : kNone;
}

// `digits` is a scale, not a count of decimals: 100 turns 12.3456 into 12.35, and 10 turns it into
// 12.3.
double Rounded(double v, double digits = 100.0) { return std::isfinite(v) ? std::round(v * digits) / digits : v; }

nlohmann::json Low(double v) { return std::isfinite(v) ? nlohmann::json(Rounded(v)) : nlohmann::json(nullptr); }

// Stars lit on the shown complete screen.
int ShownStars() {
  int n = 0;
  for (const char* star : {"Star1", "Star2", "Star3"}) n += engine::GameObject::Find(star) != nullptr;
  return n;
}

// Built on first use and shared by every watcher, so fields can be added before a demo exists.
// Adding a key again replaces its function.
std::map<std::string, std::function<nlohmann::json()>>& LineFields() {
  static std::map<std::string, std::function<nlohmann::json()>> fields;
  return fields;
}

}  // namespace

DemoWatcher::DemoWatcher(std::ostream& out, Autopilot& pilot, int levels, int episode)
    : out_(out), pilot_(pilot), levelsToPlay_(levels), episode_(episode), counts_(episode == 0) {
  demoStart_ = engine::Time::time();
  wallStart_ = std::chrono::steady_clock::now();
}

void DemoWatcher::AddLineField(const std::string& key, std::function<nlohmann::json()> value) {
  LineFields()[key] = std::move(value);
}

// Sample runs before the screens are checked, so a reading from the frame a result appears still
// belongs to that attempt. A complete screen takes precedence over a fail screen.
void DemoWatcher::AfterUpdate(float) {
  if (finished_) return;
  // The menus show a crocodile too; only one with the HUD round it is in a level.
  engine::GameObject* player = engine::Joystick::Main() ? engine::GameObject::FindWithTag("Player") : nullptr;
  if (player && player_.get() != player) {  // a level's first frame (a reload makes a new crocodile)
    player_ = player;
    LevelStarted();
  }
  if (player) Sample();
  const bool complete = !Autopilot::ShownScreen(Autopilot::CompleteScreens()).empty();
  const bool failed = !complete && !Autopilot::ShownScreen(Autopilot::FailScreens()).empty();
  if (!complete && !failed) {
    screenFrames_ = 0;
    return;
  }
  // The stars light as the screen opens; count it on its second frame so every one is seen.
  if (++screenFrames_ == 2) Result(complete);
}

// Runs for every attempt, but only a different episode or level clears the attempt count and the
// lows; a retry keeps them. The members start at -1 while Field falls back to 0, so the first
// level registers as new even without a "level" topic.
void DemoWatcher::LevelStarted() {
  const nlohmann::json level = engine::Inspector::Print("level");
  const int episode = Field(level, "episode"), index = Field(level, "level");
  if (episode != levelEpisode_ || index != level_) {
    levelEpisode_ = episode;
    level_ = index;
    attempts_ = 0;
    lowestHealth_ = lowestClearance_ = kNone;
  }
  // Set again on each attempt, so the reported time covers the last one alone.
  levelStart_ = engine::Time::time();
  counts_ = episode_ == 0 || episode == episode_;
  // Not yet in the episode asked for (the tutorial of a fresh profile comes first): once this
  // level is won the autopilot heads for the episode's first level.
  if (!counts_) pilot_.GoAfterwardsTo(episode_, 0);
}

void DemoWatcher::Sample() {
  const nlohmann::json vitals = engine::Inspector::Print("vitals");
  lowestHealth_ = std::min(lowestHealth_, Number(vitals, "health"));
  lowestClearance_ = std::min(lowestClearance_, Number(vitals, "groundClearance"));
}

// Called once per showing of a result screen. A loss prints nothing until the retries are used up:
// if kRetries were 2, losses one and two would return early and the third would report "skipped".
void DemoWatcher::Result(bool complete) {
  ++attempts_;
  if (!counts_) return;
  if (complete) {
    ++won_;
    if (attempts_ == 1) ++wonFirstTry_;
    Report("complete");
  } else if (attempts_ > Autopilot::kRetries) {
    ++skipped_;
    Report("skipped");
  } else {
    return;
  }
  // Must follow Report, which prints these values. LevelStarted would not clear them if the same
  // level were played again straight away.
  attempts_ = 0;  // whatever comes next is another level
  lowestHealth_ = lowestClearance_ = kNone;
}

void DemoWatcher::Report(const char* result) {
  const nlohmann::json profile = engine::Inspector::Print("profile");
  const bool complete = std::string(result) == "complete";
  nlohmann::json line = {{"demo", ++reported_},
                         {"episode", levelEpisode_},
                         {"level", level_},
                         {"result", result},
                         {"attempts", attempts_},
                         {"time", Rounded(engine::Time::time() - levelStart_)},
                         {"stars", complete ? ShownStars() : 0},
                         {"coins", Field(profile, "totalCoins")},
                         {"lowestHealth", Low(lowestHealth_)},
                         {"lowestClearance", Low(lowestClearance_)}};
  // Built-in keys win over added ones, whose function is then not even called. A null value means
  // the field does not apply and is left out.
  for (const auto& [key, value] : LineFields())
    if (!line.contains(key))
      if (nlohmann::json v = value(); !v.is_null()) line[key] = std::move(v);
  // std::endl flushes, so a reader on a pipe sees the line at once.
  out_ << line.dump() << std::endl;
  if (reported_ >= levelsToPlay_) Finish();
}

// Setting the flag first thing makes later AfterUpdate calls return at once; the watcher itself
// stays registered until it is destroyed. Speed is a ratio: 600 game seconds in 20 wall seconds
// give 30.
void DemoWatcher::Finish() {
  finished_ = true;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
  const double game = engine::Time::time() - demoStart_;
  nlohmann::json summary = {{"summary", true},
                            {"levels", reported_},
                            {"wonFirstTry", wonFirstTry_},
                            {"won", won_},
                            {"skipped", skipped_},
                            {"gameTime", Rounded(engine::Time::time() - demoStart_, 10.0)},
                            {"wallTime", Rounded(wall, 10.0)},
                            {"speed", Rounded(wall > 0 ? game / wall : 0.0, 10.0)}};  // game seconds per wall second
  out_ << summary.dump() << std::endl;
  engine::Engine::Get().quitRequested = true;
}

// The engine was handed a bare pointer, so it has to let go before the memory does.
DemoWatcher::~DemoWatcher() { engine::Engine::Get().RemoveSystem(this); }

// The kill race: who reached the target, and every racer's kills; nothing in the other modes.
void AddKillRaceFields() {
  // Null when there are no racers, which makes Report drop both fields.
  auto board = [] {
    const nlohmann::json b = engine::Inspector::Print("scoreboard");
    return b.is_object() && b.contains("racers") && !b["racers"].empty() ? b : nlohmann::json();
  };
  DemoWatcher::AddLineField("winner", [board] {
    const nlohmann::json b = board();
    return b.is_null() ? b : nlohmann::json(b.value("winner", ""));
  });
  DemoWatcher::AddLineField("scores", [board] {
    const nlohmann::json b = board();
    return b.is_null() ? b : b["racers"];
  });
}

Console::Command DemoCommand(Autopilot& pilot, std::ostream& out, std::function<bool()>* playing) {
  // The comma expression runs the registration once per process, however many demo commands are
  // made.
  static const bool raceFields = (AddKillRaceFields(), true);
  (void)raceFields;
  // A shared slot holding the current watcher: the handler replaces its content while `playing`
  // looks through the same slot, so both see the newest demo.
  auto watcher = std::make_shared<std::unique_ptr<DemoWatcher>>();
  if (playing) *playing = [watcher] { return *watcher && !(*watcher)->finished(); };
  return [&pilot, &out, watcher](const Console::Args& a) -> std::string {
    const std::string usage = "demo: usage: demo LEVELS [EPISODE]|off";
    if (a.size() < 2 || a.size() > 3) return usage;
    watcher->reset();
    if (a[1] == "off") {
      if (a.size() != 2) return usage;
      engine::Input::RemoveSource(&pilot);
      return "";
    }
    // Gives -1 for empty text, trailing characters or a value out of range: "24" gives 24, "12x"
    // gives -1. The lower limits are 1, so -1 cannot be a valid answer.
    auto number = [](const std::string& s, long low, long high) {
      char* end = nullptr;
      const long v = std::strtol(s.c_str(), &end, 10);
      return s.empty() || *end != '\0' || v < low || v > high ? -1L : v;
    };
    const long levels = number(a[1], 1, 1000);
    const long episode = a.size() == 3 ? number(a[2], 1, 3) : 0;
    if (levels < 0 || episode < 0) return usage;
    pilot.Reset();
    pilot.LeaveRaceResults(true);
    *watcher = std::make_unique<DemoWatcher>(out, pilot, static_cast<int>(levels), static_cast<int>(episode));
    engine::Engine::Get().AddSystem(watcher->get());
    // A joystick means a level is already running; then LevelStarted sends the pilot to the
    // episode after that level instead.
    if (episode > 0 && !engine::Joystick::Main()) pilot.GoTo(static_cast<int>(episode), 0);
    engine::Input::PushSource(&pilot);
    return "";
  };
}

}  // namespace app

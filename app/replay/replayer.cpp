/*
 * Feeds a recording back into the game in place of live input and checks that the game ends up in
 * the same states. Run walks the recorded frames and points current_ at one of them for the length
 * of a step; Poll and TakeFrameEvents answer from that frame, while NextValue moves along a
 * separate queue for each channel. After a step, Matches compares the state hash with the
 * checkpoint stored for that frame number, if there is one, and the first mismatch ends the run.
 */
#include "app/replay/replayer.h"

#include <cmath>
#include <cstdio>

#include "app/replay/recorder.h"
#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/core/log.h"
#include "engine/core/state_hash.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"

namespace app::replay {
namespace {

// Shared by the "press" channel and Poll. A press that finds no button is logged and the replay
// goes on.
void Press(const std::string& path) {
  engine::GameObject* go = FindByPath(path);
  engine::Button* b = go ? go->GetComponent<engine::Button>() : nullptr;
  if (!b || !b->Press()) engine::Log::Infof("Replay: the recorded press of {} finds no clickable button", path);
}

void SetStick(engine::Vector2 v) {
  if (engine::Joystick* j = engine::Joystick::Main()) j->SetInput(v.x, v.y);
}

}  // namespace

const std::vector<std::string>& StartFiles() {
  // RecordingHeader reads these names and PrepareReplay writes them back, so a name added here is
  // both recorded and restored.
  static const std::vector<std::string> files = {"PlayerPrefs.txt", "cp.json"};
  return files;
}

void RegisterChannels() {
  engine::OutsideInput::Register("press", Press);
  engine::OutsideInput::Register("stick", [](const std::string& p) {
    float x = 0, y = 0;
    // Both numbers must parse: "0.5 -1" sets the stick to (0.5, -1), while "0.5" alone gives 1 and
    // is ignored.
    if (std::sscanf(p.c_str(), "%f %f", &x, &y) == 2) SetStick({x, y});
  });
  engine::OutsideInput::Register("set", [](const std::string& p) {
    // With exceptions off, bad JSON gives a discarded value, which fails the is_array test below.
    nlohmann::json j = nlohmann::json::parse(p, nullptr, false);
    if (!j.is_array() || j.size() != 2 || !j[0].is_string() || !j[1].is_string()) return;
    const std::string what = j[0].get<std::string>();
    // The first dot splits the target, so "A.b.c" sets "b.c" on "A".
    const size_t dot = what.find('.');
    if (dot == std::string::npos) return;
    engine::Inspector::Set(what.substr(0, dot), what.substr(dot + 1), j[1].get<std::string>());
  });
}

std::string CheckVersions(const nlohmann::json& h) {
  // A header without a version number counts as version 0.
  const int format = h.value("formatVersion", 0), sim = h.value("simulationVersion", 0);
  if (format != kFormatVersion)
    return "the file has replay format version " + std::to_string(format) + "; this game reads version " +
           std::to_string(kFormatVersion);
  if (sim != kSimulationVersion)
    return "the file was recorded with simulation version " + std::to_string(sim) + "; this game simulates version " +
           std::to_string(kSimulationVersion) + " and would not play it the same way";
  return "";
}

void Replayer::SetUpScreen() const {
  const nlohmann::json screen = rec_.header.value("screen", nlohmann::json::array());
  if (screen.is_array() && screen.size() == 2 && screen[0].is_number_integer() && screen[1].is_number_integer()) {
    const int w = screen[0].get<int>(), h = screen[1].get<int>();
    // A size outside 1 to 16384 on either side leaves the screen as it is.
    if (w >= 1 && h >= 1 && w <= 16384 && h <= 16384) engine::Screen::SetSize(w, h);
  }
}

void Replayer::Poll(engine::InputFrame& frame) {
  // Outside a step there is no current frame, and the caller's input is left untouched.
  if (!current_) return;
  if (current_->screen) engine::Screen::SetSize(current_->screen->first, current_->screen->second);
  frame = current_->input;
  for (const SourceCall& c : current_->calls) {
    if (c.press) Press(c.path);
    else SetStick(c.stick);
  }
}

std::optional<std::string> Replayer::NextValue(std::string_view channel) {
  auto it = rec_.values.find(std::string(channel));
  if (it == rec_.values.end()) return std::nullopt;
  // A channel's position starts at 0 on first use. With the values "a" and "b", three calls return
  // "a", "b" and nullopt.
  size_t& next = nextValue_[std::string(channel)];
  if (next >= it->second.size()) return std::nullopt;
  return it->second[next++];
}

std::vector<std::pair<std::string, std::string>> Replayer::TakeFrameEvents() {
  std::vector<std::pair<std::string, std::string>> out;
  if (current_)
    for (const replay::Event& e : current_->events) out.emplace_back(e.channel, e.payload);
  return out;
}

bool Replayer::Matches(const Checkpoint& recorded, int64_t frame, std::ostream& out, std::ostream& err) {
  engine::StateHashResult now = engine::StateHash::Compute();
  const std::string hash = engine::StateHash::Hex(now.total);
  // The total hash alone decides; the parts are compared just to tell where the states differ.
  if (hash == recorded.hash) return true;
  std::vector<std::string> parts = engine::StateHash::Differing(recorded.parts, now.parts);
  std::string list;
  for (const std::string& p : parts) list += (list.empty() ? "" : ", ") + p;
  // The time is rounded to milliseconds: 12.34567 becomes 12346 / 1000 = 12.346.
  out << nlohmann::json{{"replay", "mismatch"}, {"frame", frame}, {"time", std::round(engine::Time::time() * 1000.0) / 1000.0},
                        {"parts", parts}, {"recorded", recorded.hash}, {"replayed", hash}}
             .dump()
      << std::endl;
  err << "crocodile: replay: the state differs at frame " << frame << " (game time " << engine::Time::time()
      << " s) in " << (list.empty() ? "the hash" : list) << "\n";
  return false;
}

int Replayer::Run(const std::function<void(float dt)>& step, std::ostream& out, std::ostream& err) {
  // Checkpoints are looked up by the engine's own frame number, so a game standing at another
  // frame would miss them or meet the wrong ones.
  const int64_t start = rec_.header.value("startFrame", int64_t{0});
  if (engine::Time::frameCount() != start) {
    err << "crocodile: replay: the recording starts at frame " << start << ", the game is at frame "
        << engine::Time::frameCount() << "\n";
    return 1;
  }
  size_t checked = 0;
  int64_t played = 0;
  // Events between frames are keyed by the number of frames played so far, counted from 0 whatever
  // the start frame is. Key 0 comes before the first step.
  auto between = [&] {
    if (auto it = rec_.between.find(played); it != rec_.between.end())
      for (const replay::Event& e : it->second) engine::OutsideInput::Handle(e.channel, e.payload);
  };
  for (const Frame& f : rec_.frames) {
    // One record stands for `count` equal frames: a count of 3 with dt 0.02 makes three steps of
    // 0.02 s, each with the same input.
    for (int64_t k = 0; k < f.count; ++k, ++played) {
      between();
      current_ = &f;
      step(f.dt);
      current_ = nullptr;
      const int64_t frame = engine::Time::frameCount();
      if (auto it = rec_.checks.find(frame); it != rec_.checks.end()) {
        if (!Matches(it->second, frame, out, err)) return 1;
        ++checked;
      }
    }
  }
  // Events that came after the last frame change the state too, so they go in before the end hash
  // is compared.
  between();
  if (rec_.end && !Matches(*rec_.end, engine::Time::frameCount(), out, err)) return 1;
  out << nlohmann::json{{"replay", "ok"},
                        {"frames", rec_.frameTotal},
                        {"checkpoints", checked},
                        {"hash", engine::StateHash::Hex(engine::StateHash::Compute().total)}}
             .dump()
      << std::endl;
  return 0;
}

}  // namespace app::replay

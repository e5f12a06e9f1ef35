#include "app/console/demo.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/inspector.h"
#include "engine/core/time.h"

namespace app {

namespace {

// Stars lit on the shown complete screen.
int Field(const nlohmann::json& topic, const char* key) {
  return topic.is_object() && topic.contains(key) && topic[key].is_number() ? topic[key].get<int>() : 0;
}

int ShownStars() {
  int n = 0;
  for (const char* star : {"Star1", "Star2", "Star3"}) n += engine::GameObject::Find(star) != nullptr;
  return n;
}

}  // namespace

void DemoWatcher::AfterUpdate(float) {
  if (finished_) return;
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  if (player && player_.get() != player) {  // a level's first frame (a reload makes a new crocodile)
    player_ = player;
    levelStart_ = engine::Time::time();
  }
  const bool complete = !Autopilot::ShownScreen(Autopilot::CompleteScreens()).empty();
  const bool failed = !complete && !Autopilot::ShownScreen(Autopilot::FailScreens()).empty();
  if (!complete && !failed) {
    screenFrames_ = 0;
    return;
  }
  // The stars light as the screen opens; report on its second frame so every one is seen.
  if (++screenFrames_ == 2) Report(complete);
}

void DemoWatcher::Report(bool complete) {
  const nlohmann::json level = engine::Inspector::Print("level");
  const nlohmann::json profile = engine::Inspector::Print("profile");
  nlohmann::json line = {{"demo", ++reported_},
                         {"episode", Field(level, "episode")},
                         {"level", Field(level, "level")},
                         {"result", complete ? "complete" : "fail"},
                         {"time", std::round(static_cast<double>(engine::Time::time() - levelStart_) * 100.0) / 100.0},
                         {"stars", complete ? ShownStars() : 0},
                         {"coins", Field(profile, "totalCoins")}};
  out_ << line.dump() << std::endl;
  if (complete) ++won_;
  if (!complete || won_ >= levelsToWin_) {
    finished_ = true;
    engine::Engine::Get().quitRequested = true;
  }
}

DemoWatcher::~DemoWatcher() { engine::Engine::Get().RemoveSystem(this); }

Console::Command DemoCommand(Autopilot& pilot, std::ostream& out) {
  auto watcher = std::make_shared<std::unique_ptr<DemoWatcher>>();
  return [&pilot, &out, watcher](const Console::Args& a) -> std::string {
    const std::string usage = "demo: usage: demo LEVELS|off";
    if (a.size() != 2) return usage;
    watcher->reset();
    if (a[1] == "off") {
      engine::Input::RemoveSource(&pilot);
      return "";
    }
    char* end = nullptr;
    const long levels = std::strtol(a[1].c_str(), &end, 10);
    if (a[1].empty() || *end != '\0' || levels < 1 || levels > 1000) return usage;
    *watcher = std::make_unique<DemoWatcher>(out, static_cast<int>(levels));
    engine::Engine::Get().AddSystem(watcher->get());
    pilot.Reset();
    engine::Input::PushSource(&pilot);
    return "";
  };
}

}  // namespace app

// How much faster than real time the game runs headless: the autopilot plays a career, a
// massacre and a kill-race level (episode 1, 2, 3, level 5) from a fresh game for `--seconds=S`
// of game time (default 60) at 60 frames a second; the figure is game seconds per wall
// second. The whole campaign's figure is the "speed" of `make campaign`'s summary line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/console/autopilot.h"
#include "content/content.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/services/device.h"
#include "engine/ui/event_system.h"
#include "game/ui/LevelStart.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

bool StepUntilScene(int buildIndex) {
  for (int i = 0; i < 600; ++i) {
    if (engine::SceneManager::GetActiveScene().buildIndex == buildIndex) return true;
    engine::Engine::Get().Frame(kDt);
  }
  return false;
}

bool StartGame(app::Autopilot& pilot, int episode, int level) {
  const std::string data = (std::filesystem::temp_directory_path() / "bench_headless_speed_data").string();
  std::filesystem::remove_all(data);
  engine::Log::SetLevel(engine::LogLevel::Error);
  engine::Engine::Reset();
  engine::SceneManager::Clear();
  engine::Resources::Clear();
  engine::AnimatorController::Clear();
  engine::StateScripts::Clear();
  engine::Device::SetPersistentDataPath(data);
  engine::Random::InitState(1);
  engine::EventSystem::Install();
  content::RegisterAll();
  engine::SceneManager::LoadNow(0);
  if (!StepUntilScene(1)) return false;
  game::StartLevel(episode, level);
  if (!StepUntilScene(2)) return false;
  pilot.Reset();
  pilot.SetPlace(episode, level);
  engine::Input::PushSource(&pilot);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  float seconds = 60.0f;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1.0f, static_cast<float>(std::atof(argv[i] + 10)));
  const struct {
    const char* name;
    int episode;
  } modes[] = {{"career", 1}, {"massacre", 2}, {"kill race", 3}};
  std::printf("%-10s %10s %10s %8s\n", "level", "game_s", "wall_s", "speed");
  for (const auto& m : modes) {
    app::Autopilot pilot;
    if (!StartGame(pilot, m.episode, 4)) {
      std::fprintf(stderr, "%s: the level did not start\n", m.name);
      return 1;
    }
    const int frames = static_cast<int>(seconds / kDt);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) engine::Engine::Get().Frame(kDt);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-10s %10.1f %10.2f %8.1f\n", m.name, frames * kDt, wall, frames * kDt / wall);
    std::printf("SUMMARY|headless speed, %s level (game s / wall s)|%.1f|%s\n", m.name, frames * kDt / wall,
                m.episode == 1 ? ">= 100" : "-");
    std::fflush(stdout);
    engine::Input::RemoveSource(&pilot);
    engine::Engine::Reset();
  }
  return 0;
}

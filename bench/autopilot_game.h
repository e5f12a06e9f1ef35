// For the benchmarks that time the game itself: a fresh game from the start scene through the
// menus onto one level, the autopilot at the controls, logging only warnings.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/console/autopilot.h"
#include "app/console/state_hash_parts.h"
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

namespace bench_game {

constexpr float kDt = 1.0f / 60.0f;

inline bool StepUntilScene(int buildIndex) {
  for (int i = 0; i < 600; ++i) {
    if (engine::SceneManager::GetActiveScene().buildIndex == buildIndex) return true;
    engine::Engine::Get().Frame(kDt);
  }
  return false;
}

// The benchmark's own data folder under the temporary directory, one per process: two runs at
// once emptied each other's profile under their feet. The folders go when the process ends.
inline std::string DataFolder(const std::string& folder) {
  static std::vector<std::string> made;
  struct Cleanup {
    ~Cleanup() {
      std::error_code ignored;
      for (const std::string& path : made) std::filesystem::remove_all(path, ignored);
    }
  };
  static Cleanup cleanup;
  std::string path = (std::filesystem::temp_directory_path() / (folder + "_" + std::to_string(getpid()))).string();
  if (std::find(made.begin(), made.end(), path) == made.end()) made.push_back(path);
  return path;
}

// `folder` names the benchmark's data folder; `empty` clears it first, for a new player's profile.
inline bool StartGame(app::Autopilot& pilot, int episode, int level, const std::string& folder, bool empty) {
  const std::string data = DataFolder(folder);
  if (empty) std::filesystem::remove_all(data);
  engine::Log::SetLevel(engine::LogLevel::Warning);
  engine::Engine::Reset();
  engine::SceneManager::Clear();
  engine::Resources::Clear();
  engine::AnimatorController::Clear();
  engine::StateScripts::Clear();
  engine::Device::SetPersistentDataPath(data);
  engine::Random::InitState(1);
  engine::EventSystem::Install();
  content::RegisterAll();
  app::RegisterStateHashParts();
  engine::SceneManager::LoadNow(0);
  if (!StepUntilScene(1)) return false;
  game::StartLevel(episode, level);
  if (!StepUntilScene(2)) return false;
  pilot.Reset();
  engine::Input::PushSource(&pilot);
  return true;
}

}  // namespace bench_game

// The autopilot on a real level: on career level 4 it steers the crocodile to one of the
// level's humans within a minute of game time in at least 9 of 10 seeds. Each seed runs in a
// child process of its own, so the game's static state starts fresh, a few at a time.
#include "app/console/autopilot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/settings.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/ui/LevelStart.h"
#include "tests/game/core/TempDataFolder.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kTimeLimit = 60.0f;  // seconds of game time
constexpr float kReach = app::Autopilot::kBiteDistance;
constexpr int kSeeds = 10;
constexpr int kAtOnce = 5;

bool StepUntilScene(int buildIndex) {
  for (int i = 0; i < 600; ++i) {
    if (engine::SceneManager::GetActiveScene().buildIndex == buildIndex) return true;
    engine::Engine::Get().Frame(kDt);
  }
  return false;
}

float NearestPrey(const engine::Vector3& from) {
  float best = 1e30f;
  for (engine::GameObject* npc : engine::GameObject::FindGameObjectsWithTag("Enemy")) {
    engine::Vector3 p = npc->transform().position();
    best = std::min(best, std::hypot(p.x - from.x, p.z - from.z));
  }
  return best;
}

// Seconds of game time until the crocodile is within reach of a human; -1 when it never is,
// -2 when the level did not start.
float RunSeed(uint64_t seed) {
  game::testing::TempDataFolder data;
  engine::Log::StopCapture();
  engine::Random::InitState(seed);
  content::RegisterAll();
  content::ApplySettings(R"({"ads": {"appOpen": false}})");  // keeps the timings free of app-open ads
  engine::SceneManager::LoadNow(0);
  if (!StepUntilScene(1)) return -2.0f;
  game::StartLevel(1, 4);
  if (!StepUntilScene(2)) return -2.0f;
  app::Autopilot pilot;
  engine::Input::PushSource(&pilot);
  const float start = engine::Time::time();
  while (engine::Time::time() - start < kTimeLimit) {
    engine::Engine::Get().Frame(kDt);
    if (engine::GameObject* croc = engine::GameObject::FindWithTag("Player"))
      if (NearestPrey(croc->transform().position()) <= kReach) return engine::Time::time() - start;
  }
  return -1.0f;
}

struct Child {
  pid_t pid;
  int fd;
  uint64_t seed;
};

Child Launch(uint64_t seed) {
  int fds[2];
  if (pipe(fds) != 0) return {-1, -1, seed};
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    float t = RunSeed(seed);
    [[maybe_unused]] ssize_t n = write(fds[1], &t, sizeof t);
    _exit(0);
  }
  close(fds[1]);
  return {pid, fds[0], seed};
}

float Collect(const Child& c) {
  float t = -3.0f;  // the child died without an answer
  if (c.pid > 0 && read(c.fd, &t, sizeof t) != static_cast<ssize_t>(sizeof t)) t = -3.0f;
  close(c.fd);
  int status = 0;
  if (c.pid > 0) waitpid(c.pid, &status, 0);
  return t;
}

TEST(AutopilotScenario, ReachesAHumanOnCareerLevel4WithinAMinuteInNineOfTenSeeds) {
  std::vector<float> times(kSeeds, -3.0f);
  for (int first = 0; first < kSeeds; first += kAtOnce) {
    std::vector<Child> running;
    for (int s = first; s < std::min(kSeeds, first + kAtOnce); ++s)
      running.push_back(Launch(static_cast<uint64_t>(s + 1)));
    for (const Child& c : running) times[c.seed - 1] = Collect(c);
  }
  int reached = 0;
  std::string report;
  for (int s = 0; s < kSeeds; ++s) {
    reached += times[s] >= 0.0f;
    report +=
        "seed " + std::to_string(s + 1) + ": " + (times[s] >= 0.0f ? std::to_string(times[s]) + " s" : "no") + "\n";
    EXPECT_NE(times[s], -2.0f) << "seed " << s + 1 << ": the level did not start";
    EXPECT_NE(times[s], -3.0f) << "seed " << s + 1 << ": the run crashed";
  }
  EXPECT_GE(reached, 9) << report;
  std::printf("%s", report.c_str());
}

}  // namespace

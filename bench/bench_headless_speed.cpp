// How much faster than real time the game runs headless: the autopilot plays a career, a
// massacre and a kill-race level (episode 1, 2, 3, level 5) from a fresh game for `--seconds=S`
// of game time (default 60) at 60 frames a second; the figure is game seconds per wall
// second; `--only=NAME` (career, massacre, kill) plays one of them, for a profiler. The whole
// campaign's figure is the "speed" of `make campaign`'s summary line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/autopilot_game.h"

int main(int argc, char** argv) {
  float seconds = 60.0f;
  const char* only = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1.0f, static_cast<float>(std::atof(argv[i] + 10)));
    if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
  }
  const struct {
    const char* name;
    int episode;
  } modes[] = {{"career", 1}, {"massacre", 2}, {"kill race", 3}};
  std::printf("%-10s %10s %10s %8s\n", "level", "game_s", "wall_s", "speed");
  for (const auto& m : modes) {
    if (only && std::strncmp(m.name, only, std::strlen(only)) != 0) continue;
    app::Autopilot pilot;
    if (!bench_game::StartGame(pilot, m.episode, 4, "bench_headless_speed_data", true)) {
      std::fprintf(stderr, "%s: the level did not start\n", m.name);
      return 1;
    }
    pilot.SetPlace(m.episode, 4);
    const float kDt = bench_game::kDt;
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

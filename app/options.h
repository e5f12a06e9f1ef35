// The command line of `crocodile`.
#pragma once

#include <cstdint>
#include <string>

namespace app {

struct AppOptions {
  bool headless = false;       // forced by --headless, or chosen when there is no display
  std::string exec;            // console commands, `;`-separated
  std::string script;          // a file of console commands
  std::string dataDir;         // default: $XDG_DATA_HOME/crocodile-coast
  uint64_t seed = 1;
  float dt = 1.0f / 60.0f;     // seconds per headless frame
  std::string config;          // settings file overriding content/settings.json
  std::string logLevel = "info";
  int windowWidth = 1280, windowHeight = 720;
  bool noIntro = false;        // skip the intro movie
  std::string screenshot;      // write a PNG of the first frame drawn after the script, then quit
  // --level EPISODE:LEVEL (and --mode): start that level directly once the menus are up.
  bool startLevel = false;
  int levelEpisode = 1;        // 1 career, 2 massacre, 3 kill race
  int levelIndex = 0;          // 0..23
  std::string record;          // write a replay file of the run
  std::string replay;          // play a replay file instead of a script (--exec runs after it)
};

// Reads --level ("EPISODE:LEVEL", or "LEVEL" with the episode from --mode) and --mode
// ("career", "massacre", "maxkill"; empty when not given). Returns "" or the problem.
std::string ParseLevelChoice(const std::string& level, const std::string& mode, AppOptions& out);

// Parses argv. Returns -1 to go on, or the exit code (0 for --help, 2 for a bad option).
int ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace app

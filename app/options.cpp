/*
 * Turns argv into AppOptions, or into one line on stderr and an exit code. ParseOptions lets CLI11
 * write most options straight into the struct, while the window size and the level choice go
 * through local strings, because they have to be split and compared afterwards. Those later checks
 * run in the order window, replay conflicts, level, and the first to fail returns 2. CLI11 has
 * written its fields by then, so a failed call can leave the struct partly filled.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <CLI/CLI.hpp>

#include "engine/core/quote.h"

namespace app {
namespace {

// from_chars skips no spaces and takes no plus sign, and the `end` test turns away "5x". A number
// too big for int gives an error code, not a wrapped value. `out` changes on success alone, so a
// caller can preset a default.
bool ParseWhole(std::string_view text, int lo, int hi, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// %g drops trailing zeros: the limits of --dt read 0.0005 and 0.25, where std::to_string would
// give 0.000500 and 0.250000.
std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// CLI11's own range check lets "nan" through: every comparison with it is false.
CLI::Validator FiniteRange(double lo, double hi) {
  return CLI::Validator(
      [lo, hi](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod stops at the first character it can't use, so comparing `end` with the end of the
        // text refuses "0.1s".
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v) || v < lo || v > hi)
          return "expected a number from " + Number(lo) + " to " + Number(hi) + ", got " + engine::Quote(text);
        // To CLI11 an empty string means the value passed; other text is the error message.
        return "";
      },
      "NUMBER");
}

// CLI11 ends with its own exit codes and a second "Run with --help" line; the game's rule is
// code 2 and one line that names the problem.
int OptionError(const CLI::ParseError& e) {
  std::string what = e.what();
  what = what.substr(0, what.find('\n'));
  std::fprintf(stderr, "crocodile: %s\n", engine::Printable(what).c_str());
  return 2;
}

// 0 can stand for an unknown name because episodes start at 1.
int EpisodeOfModeName(const std::string& mode) {
  if (mode == "career") return 1;
  if (mode == "massacre") return 2;
  if (mode == "maxkill") return 3;
  return 0;
}

}  // namespace

// `o` is written after the last check, so a returned problem leaves it as it was. "3:7" without a
// mode gives episode 3, level 7; "5" with "massacre" gives episode 2, level 5; "3:7" with "career"
// is refused, since career is episode 1.
std::string ParseLevelChoice(const std::string& level, const std::string& mode, AppOptions& o) {
  const int modeEpisode = mode.empty() ? 0 : EpisodeOfModeName(mode);
  if (!mode.empty() && modeEpisode == 0) return "--mode: expected career, massacre or maxkill, got '" + mode + "'";
  if (level.empty()) return mode.empty() ? "" : "--mode needs --level";
  const std::string_view text(level);
  const size_t colon = text.find(':');
  const bool hasEpisode = colon != std::string_view::npos;
  int episode = modeEpisode ? modeEpisode : 1, index = 0;
  const bool episodeOk = !hasEpisode || ParseWhole(text.substr(0, colon), 1, 3, episode);
  // Just the first colon splits the text, so "1:2:3" leaves "2:3" here and fails as a number.
  const bool indexOk = ParseWhole(hasEpisode ? text.substr(colon + 1) : text, 0, 23, index);
  if (!episodeOk || !indexOk)
    return "--level: expected EPISODE:LEVEL with episode 1 to 3 and level 0 to 23, got '" + level + "'";
  if (modeEpisode && modeEpisode != episode)
    return "--mode " + mode + " plays episode " + std::to_string(modeEpisode) + ", not episode " +
           std::to_string(episode) + " of --level " + level;
  o.startLevel = true;
  o.levelEpisode = episode;
  o.levelIndex = index;
  return "";
}

int ParseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App cli{"Crocodile Coast: steer a crocodile along the coast and hunt."};
  std::string window;
  cli.add_flag("--headless", o.headless, "Run without a window or sound (default when there is no display)");
  cli.add_option("--exec", o.exec, "Console commands to run, separated by ';'");
  cli.add_option("--script", o.script, "A file of console commands")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", o.dataDir, "Folder for the profile, log and downloads");
  cli.add_option("--seed", o.seed, "Seed of the random numbers");
  cli.add_option("--dt", o.dt, "Seconds per frame in headless runs")->check(FiniteRange(0.0005, 0.25));
  cli.add_option("--config", o.config, "Settings file overriding the built-in settings")->check(CLI::ExistingFile);
  cli.add_option("--log-level", o.logLevel, "debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "warn", "error", "off"}));
  cli.add_flag("--no-intro", o.noIntro, "Skip the intro movie (as the setting intro.playMovie false does)");
  cli.add_option("--window", window, "Window size WxH (default 1280x720)");
  cli.add_option("--screenshot", o.screenshot, "After the script, write a PNG of the frame and quit");
  std::string level, mode;
  cli.add_option("--level", level, "Start a level at once: EPISODE:LEVEL (episode 1-3, level 0-23)");
  cli.add_option("--mode", mode, "The mode of --level: career, massacre or maxkill (plays its episode)");
  cli.add_option("--record", o.record, "Write a replay file of the run");
  auto* replay = cli.add_option("--replay", o.replay, "Replay a recorded run (in a scratch data folder), then run --exec")
                     ->check(CLI::ExistingFile);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return cli.exit(e);  // --help
    return OptionError(e);
  }
  if (!window.empty()) {
    int w = 0, h = 0;
    char extra = 0;
    // The %c catches trailing text: "1280x720" fills two fields, "1280x720p" three and "1280" one,
    // so two is the one good count.
    if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 160 || h < 120 || w > 8192 || h > 8192) {
      std::fprintf(stderr, "crocodile: --window: expected WxH such as 1280x720, got %s\n",
                   engine::Quote(window).c_str());
      return 2;
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  if (*replay) {
    // The recording holds the start of the run; only what follows it may be chosen.
    for (const char* taken : {"--record", "--script", "--data-dir", "--seed", "--dt", "--config", "--window",
                              "--screenshot", "--level", "--mode"}) {
      // This counts uses on the command line, so --seed 1 is refused too, although it equals the
      // default and could not be noticed in `o`.
      if (cli.count(taken)) {
        std::fprintf(stderr, "crocodile: --replay: %s cannot be used with it (the recording sets the run up)\n", taken);
        return 2;
      }
    }
  }
  if (std::string error = ParseLevelChoice(level, mode, o); !error.empty()) {
    std::fprintf(stderr, "crocodile: %s\n", engine::Printable(error).c_str());
    return 2;
  }
  return -1;
}

}  // namespace app

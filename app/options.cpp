#include "app/options.h"

#include <cstdio>

#include <CLI/CLI.hpp>

namespace app {

int ParseOptions(int argc, char** argv, AppOptions& o) {
  CLI::App cli{"Crocodile Coast: steer a crocodile along the coast and hunt."};
  std::string window;
  cli.add_flag("--headless", o.headless, "Run without a window or sound (default when there is no display)");
  cli.add_option("--exec", o.exec, "Console commands to run, separated by ';'");
  cli.add_option("--script", o.script, "A file of console commands")->check(CLI::ExistingFile);
  cli.add_option("--data-dir", o.dataDir, "Folder for the profile, log and downloads");
  cli.add_option("--seed", o.seed, "Seed of the random numbers");
  cli.add_option("--dt", o.dt, "Seconds per frame in headless runs")->check(CLI::Range(0.0005f, 0.25f));
  cli.add_option("--config", o.config, "Settings file overriding the built-in settings")->check(CLI::ExistingFile);
  cli.add_option("--log-level", o.logLevel, "debug, info, warning, error or off")
      ->check(CLI::IsMember({"debug", "info", "warning", "warn", "error", "off"}));
  cli.add_option("--window", window, "Window size WxH (default 1280x720)");
  cli.add_option("--screenshot", o.screenshot, "After the script, write a PNG of the frame and quit");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (!window.empty()) {
    int w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 160 || h < 120 || w > 8192 || h > 8192) {
      std::fprintf(stderr, "--window: expected WxH such as 1280x720, got '%s'\n", window.c_str());
      return 2;
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  return -1;
}

}  // namespace app

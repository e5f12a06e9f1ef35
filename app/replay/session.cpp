/*
 * Carries a run's starting conditions from the recording to the replay. RecordingHeader packs the
 * options and the text of the start files into JSON; PrepareReplay takes them out again,
 * overwriting the options and writing the files into a fresh temporary folder that becomes the
 * data folder. RemoveScratch deletes that folder and relies on opt.replay and opt.dataDir still
 * being set.
 */
#include "app/replay/session.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay/replayer.h"
#include "engine/services/device.h"

namespace app::replay {
namespace {

constexpr std::uintmax_t kMaxStartFileBytes = 8u << 20;

std::optional<std::string> Slurp(const std::string& path) {
  std::error_code ec;
  // On an error file_size returns the largest possible value, so a file whose size can't be read
  // is refused like one over 8 MiB.
  if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxStartFileBytes)
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

nlohmann::json RecordingHeader(const AppOptions& opt, bool headless) {
  nlohmann::json files = nlohmann::json::object();
  // A file that is absent or too large gets no entry, and the replay then creates none.
  for (const std::string& name : StartFiles())
    if (auto text = Slurp(engine::Device::persistentDataPath() + "/" + name)) files[name] = *text;
  // Stays null without a readable settings file; PrepareReplay tests for a string before restoring
  // it.
  nlohmann::json config = nullptr;
  if (!opt.config.empty())
    if (auto text = Slurp(opt.config)) config = *text;
  return {{"application", engine::Device::ApplicationVersion()},
          {"seed", opt.seed},
          {"dt", opt.dt},
          {"headless", headless},
          {"window", {opt.windowWidth, opt.windowHeight}},
          {"config", config},
          {"files", files}};
}

int PrepareReplay(AppOptions& opt, std::optional<Recording>& out) {
  std::string error;
  out = ReadRecording(opt.replay, &error);
  if (!out) {
    std::fprintf(stderr, "crocodile: --replay: %s\n", error.c_str());
    return 2;
  }
  if (std::string why = CheckVersions(out->header); !why.empty()) {
    std::fprintf(stderr, "crocodile: --replay %s: %s\n", opt.replay.c_str(), why.c_str());
    return 2;
  }
  const nlohmann::json& h = out->header;
  // at() throws on a missing key and get() on a wrong type; both end as a bad header with exit
  // code 2.
  try {
    opt.seed = h.at("seed").get<uint64_t>();
    opt.dt = h.at("dt").get<float>();
    opt.windowWidth = h.at("window").at(0).get<int>();
    opt.windowHeight = h.at("window").at(1).get<int>();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "crocodile: --replay %s: a bad header (%s)\n", opt.replay.c_str(), e.what());
    return 2;
  }
  // The same limits as the command line's.
  if (!std::isfinite(opt.dt) || opt.dt < 0.0005f || opt.dt > 0.25f || opt.windowWidth < 160 || opt.windowHeight < 120 ||
      opt.windowWidth > 8192 || opt.windowHeight > 8192) {
    std::fprintf(stderr, "crocodile: --replay %s: the header's frame time or window size is out of range\n",
                 opt.replay.c_str());
    return 2;
  }
  // mkdtemp replaces the six X's in place, so it needs this writable string, which afterwards
  // holds the real folder name.
  std::string scratch = (std::filesystem::temp_directory_path() / "crocodile-replay-XXXXXX").string();
  if (!mkdtemp(scratch.data())) {
    std::fprintf(stderr, "crocodile: --replay: cannot make a scratch data folder\n");
    return 2;
  }
  // Set before the files are written, so RemoveScratch can find the folder even if a write fails.
  opt.dataDir = scratch;
  const nlohmann::json files = h.value("files", nlohmann::json::object());
  for (const std::string& name : StartFiles()) {
    auto it = files.find(name);
    if (it != files.end() && it->is_string() && !Write(scratch + "/" + name, it->get<std::string>())) {
      std::fprintf(stderr, "crocodile: --replay: cannot write %s in the scratch folder\n", name.c_str());
      return 2;
    }
  }
  // The header holds the text of the settings, not their path, so they are written to a file that
  // opt.config can name.
  if (h.contains("config") && h["config"].is_string()) {
    opt.config = scratch + "/recorded-settings.json";
    if (!Write(opt.config, h["config"].get<std::string>())) {
      std::fprintf(stderr, "crocodile: --replay: cannot write the recorded settings\n");
      return 2;
    }
  }
  return -1;
}

void RemoveScratch(const AppOptions& opt) {
  std::error_code ec;
  // The error code keeps a failed removal from throwing.
  if (!opt.replay.empty() && !opt.dataDir.empty()) std::filesystem::remove_all(opt.dataDir, ec);
}

}  // namespace app::replay

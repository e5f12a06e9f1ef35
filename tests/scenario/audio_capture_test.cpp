// The game's sound on the desktop, captured: the real program plays a level in a window with
// SDL's "disk" audio driver writing what the mixer outputs to a file, and the stream holds
// sound, not silence, where the log says a grab's scream and crunch and the hits started.
// Runs under Xvfb (its own CTest entry); skipped without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100, kChannels = 2;  // what the mixer opens

struct Event {
  std::string clip;
  double at;  // seconds since the device opened
};

// Root-mean-square level of the captured stream between two times, full scale 1.
double Level(const std::vector<int16_t>& s, double from, double to) {
  const size_t a = static_cast<size_t>(std::max(0.0, from) * kRate) * kChannels;
  const size_t b = std::min(s.size(), static_cast<size_t>(std::max(0.0, to) * kRate) * kChannels);
  if (b <= a) return 0.0;
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / double(b - a)) / 32768.0;
}

TEST(AudioCapture, TheDeskopRunSoundsAtTheLoggedEvents) {
#ifndef CROC_GAME_BINARY
  GTEST_SKIP() << "the game binary is not known to this build";
#else
  if (!std::getenv("DISPLAY")) {
    if (std::getenv("CROC_REQUIRE_DISPLAY")) FAIL() << "no display";
    GTEST_SKIP() << "needs a display for the desktop run";
  }
  const fs::path dir = fs::temp_directory_path() / ("croc_capture_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Music off, so what is heard comes from the effects alone.
  std::ofstream(dir / "PlayerPrefs.txt") << "isMusic : False : System.Boolean";
  const std::string raw = (dir / "out.raw").string(), err = (dir / "err.txt").string();
  const std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw + "' '" + std::string(CROC_GAME_BINARY) +
                          "' --no-intro --data-dir '" + dir.string() +
                          "' --window 320x180 --log-level debug --level 1:4 --exec 'autopilot on; run 12; quit' >/dev/null 2>'" + err + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  std::ifstream log(err);
  const std::regex start(R"(audio: frame \d+ start (\S+) at ([0-9.]+) s$)");
  const std::regex closed(R"(audio: device closed at ([0-9.]+) s)");
  std::vector<Event> events;
  bool mixer = false;
  double closedAt = 0;
  for (std::string line; std::getline(log, line);) {
    mixer = mixer || line.find("SDL_mixer (disk)") != std::string::npos;
    std::smatch m;
    if (std::regex_search(line, m, closed)) closedAt = std::stod(m[1]);
    if (!std::regex_search(line, m, start)) continue;
    const std::string clip = m[1];
    if (clip == "scream" || clip == "grab_eat" || clip.rfind("hit_", 0) == 0) events.push_back({clip, std::stod(m[2])});
  }
  ASSERT_TRUE(mixer) << "the run did not play through the mixer on the disk driver; see " << err;
  ASSERT_FALSE(events.empty()) << "no grab in the run; see " << err;

  std::ifstream in(raw, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  ASSERT_GT(samples.size(), size_t(kRate) * kChannels * 5) << "less than five seconds captured";
  ASSERT_GT(closedAt, 0.0) << "the device's closing time is not in the log";
  // The driver paces its writes by sleeping, so on a busy machine the file falls behind the
  // clock at a steady rate: map clock times onto the file by its length over the run's.
  const double fileSeconds = double(samples.size()) / (kRate * kChannels);
  const double scale = std::min(1.0, fileSeconds / closedAt);
  for (const Event& e : events) {
    SCOPED_TRACE(e.clip + " at " + std::to_string(e.at) + " s of " + std::to_string(closedAt));
    const double t = e.at * scale;
    EXPECT_GT(Level(samples, t - 0.2, t + 1.0), 0.02);
  }
  fs::remove_all(dir);
#endif
}

}  // namespace

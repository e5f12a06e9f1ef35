// Clips from files and memory, the generated sound set, and the choice of backend.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// A mono 16-bit WAV file of `frames` samples.
void WriteWav(const fs::path& path, int frames, int frequency) {
  // Binary mode keeps the bytes as written; text mode may translate line ends on some platforms
  // and damage the samples.
  std::ofstream out(path, std::ios::binary);
  // Writes the number in the machine's own byte order, which matches WAV on little-endian
  // machines.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes: 36 bytes of remaining header plus 2 per sample, so
  // 2205 samples give 4446.
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  // Format 1 is plain PCM, and the next field is the channel count.
  u16(1);
  u16(1);
  u32(frequency);
  // Bytes per second: one channel of 2 bytes per sample.
  u32(frequency * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  // The value goes through int16_t first, because converting a negative floating-point number
  // straight to an unsigned type is undefined.
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.1))));
}

// Gives each test an empty folder of its own and an empty clip registry, and puts the audio driver
// variable back afterwards, since two of the tests change it for the whole process.
class ClipsAndBackends : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    AudioClip::Clear();
    // mkdtemp overwrites the six X characters in place, so it needs a writable string and not a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "croc-audio-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    // Copied into a string, because the pointer from getenv may stop being valid once setenv is
    // called.
    if (const char* d = getenv("SDL_AUDIODRIVER")) savedDriver = d;
  }
  void TearDown() override {
    // The scene goes first, so its audio sources are gone before the backend they play through is
    // shut down.
    Engine::Reset();
    Audio::Shutdown();
    fs::remove_all(folder);
    // Nothing saved means the variable is removed again, not left at the value a test gave it.
    if (savedDriver.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  }
  fs::path folder;
  std::string savedDriver;
};

TEST_F(ClipsAndBackends, AFileClipTakesItsLengthFromTheSamples) {
  WriteWav(folder / "splash.wav", 33075, 22050);
  auto clip = AudioClip::LoadFile("splash", (folder / "splash.wav").string());
  ASSERT_TRUE(clip);
  // 33075 samples at 22050 per second are 1.5 s.
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_TRUE(clip->hasAudio());
  EXPECT_EQ(AudioClip::Find("splash"), clip);
}

TEST_F(ClipsAndBackends, AFolderLoadsEveryWavByName) {
  WriteWav(folder / "bite.wav", 2205, 22050);
  WriteWav(folder / "coin.wav", 4410, 22050);
  std::ofstream(folder / "notes.txt") << "not a sound";
  // The text file is passed over and not counted.
  EXPECT_EQ(AudioClip::LoadFolder(folder.string()), 2);
  // The clips take the file names without their extension.
  EXPECT_EQ(AudioClip::Names(), (std::vector<std::string>{"bite", "coin"}));
  EXPECT_FLOAT_EQ(AudioClip::Find("coin")->length(), 0.2f);
}

TEST_F(ClipsAndBackends, AnUnreadableFileIsReportedAndNotKept) {
  // The file begins like a WAV but has no usable header, so recognising the first four letters is
  // not enough to accept it.
  std::ofstream(folder / "broken.wav") << "RIFF....junk";
  Log::StartCapture();
  EXPECT_EQ(AudioClip::LoadFile("broken", (folder / "broken.wav").string()), nullptr);
  // A missing file gives the same kind of report as a damaged one: a null clip and a log line with
  // the clip's name.
  EXPECT_EQ(AudioClip::LoadFile("gone", (folder / "gone.wav").string()), nullptr);
  Log::StopCapture();
  EXPECT_TRUE(Log::Contains("Audio clip \"broken\": can't read"));
  EXPECT_TRUE(Log::Contains("Audio clip \"gone\": can't read"));
  EXPECT_EQ(AudioClip::Find("broken"), nullptr);
}

TEST_F(ClipsAndBackends, SamplesInMemoryMakeAClip) {
  auto clip = AudioClip::Create("beep", std::vector<int16_t>(44100, 0), 2, 22050);
  // The 44100 samples are shared by two channels, so there are 22050 per channel, one second.
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  // A clip can be registered with a length and no samples. It still has a duration to play
  // against, but hasAudio() is false.
  auto timing = AudioClip::Register("music", 8.0f);
  EXPECT_FALSE(timing->hasAudio());
  EXPECT_FLOAT_EQ(timing->length(), 8.0f);
}

#ifdef CROC_SOUNDS_DIR
TEST_F(ClipsAndBackends, TheGeneratedSoundSetIsComplete) {
  // The test program sits beside the folder, so it is found without the compiled-in path.
  std::string dir = Audio::FindClipFolder("/nonexistent");
  // The lists below rely on this folder, so a wrong one ends the test at once.
  ASSERT_EQ(dir, CROC_SOUNDS_DIR);
  // A rough count first; the names below are what show that the set is complete.
  EXPECT_GT(AudioClip::LoadFolder(dir), 20);
  for (const char* name : {"button_click", "menu_music", "gameplay_music", "level_complete", "level_fail", "scream",
                           "grab_eat", "male_scream", "attack", "water_splash", "hit_1", "hit_2", "hit_3", "run_loop",
                           "swim", "low_health", "sheep", "deer", "chicken", "shotgun", "star", "birds_flew",
                           "projectile_attack", "projectile", "fire_attack", "bite", "splash", "footstep", "coin",
                           "sound_on"}) {
    SCOPED_TRACE(name);
    auto clip = AudioClip::Find(name);
    ASSERT_TRUE(clip);
    // The bounds catch a clip that is nearly empty or far too long.
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 60.0f);
  }
  EXPECT_LT(AudioClip::Find("sound_on")->length(), 0.5f) << "the effects source's own clip holds screams back";
}

// The mono 16-bit samples of a generated clip (the WAV files make_sounds writes: 44-byte header).
std::vector<float> GeneratedSamples(const char* name, int& rate) {
  std::ifstream in(fs::path(CROC_SOUNDS_DIR) / (std::string(name) + ".wav"), std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that can't be read leaves the rate at 0 and the result empty, and callers have to allow
  // for that.
  rate = 0;
  if (bytes.size() < 44) return {};
  // The sample rate sits at byte 24 of the header. memcpy is used because the buffer need not be
  // aligned for an int.
  std::memcpy(&rate, bytes.data() + 24, 4);
  std::vector<float> out((bytes.size() - 44) / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int16_t v;
    std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
    // Scales to -1 up to just under 1: -32768 becomes -1 and 16384 becomes 0.5.
    out[i] = v / 32768.0f;
  }
  return out;
}

// Two measures of a short stretch of sound: how loud it is and, roughly, how high.
struct Window {
  float rms;
  float crossings;  // zero crossings per second: high for noise, about twice the pitch for a tone
};
// Cuts the samples into stretches that follow each other without overlap. A remainder shorter than
// a full window is dropped, so a clip shorter than one window gives an empty list.
std::vector<Window> Windows(const std::vector<float>& s, int rate, float seconds) {
  std::vector<Window> out;
  const size_t n = static_cast<size_t>(seconds * rate);
  // A rate of 0 from an unreadable clip ends here; with n at 0 the loop below would never advance.
  if (n == 0) return out;
  for (size_t a = 0; a + n <= s.size(); a += n) {
    double sum = 0;
    int crossings = 0;
    for (size_t i = a; i < a + n; ++i) {
      sum += s[i] * s[i];
      // The first sample of a window has no partner inside it and is skipped. A 440 Hz tone
      // changes sign about 88 times in 0.1 s, which is stored as 880 per second.
      if (i > a && (s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    out.push_back({static_cast<float>(std::sqrt(sum / n)), crossings / seconds});
  }
  return out;
}

TEST_F(ClipsAndBackends, TheMusicLoopsAreLongTunesNotBeeps) {
  for (const char* name : {"menu_music", "gameplay_music"}) {
    SCOPED_TRACE(name);
    int rate = 0;
    std::vector<float> s = GeneratedSamples(name, rate);
    // Checked before the rate is used as a divisor.
    ASSERT_GT(rate, 0);
    EXPECT_GE(s.size() / static_cast<double>(rate), 30.0);
    std::vector<Window> w = Windows(s, rate, 0.125f);
    int silent = 0;
    std::set<int> pitches;  // a melody moves through many pitch bands
    for (const Window& x : w) {
      // The comparison adds 1 for a window that is close to silent and 0 otherwise.
      silent += x.rms < 0.01f;
      // Bands of 50 crossings per second, about 25 Hz of pitch for a tone: 880 crossings fall into
      // band 17. A single repeated beep would fill few bands.
      pitches.insert(static_cast<int>(x.crossings / 50));
    }
    // 30 s make 240 windows, of which at most 23 may be silent.
    EXPECT_LT(silent, static_cast<int>(w.size() / 10)) << "sound all the way through";
    EXPECT_GE(pitches.size(), 8u);
  }
}

// The windows of a generated clip.
std::vector<Window> ClipWindows(const char* name, float seconds) {
  // The rate is not handed on; an unreadable clip shows as an empty list.
  int rate = 0;
  std::vector<float> s = GeneratedSamples(name, rate);
  return Windows(s, rate, seconds);
}

TEST_F(ClipsAndBackends, EffectsSoundLikeWhatTheyName) {
  // A shotgun: loudest at once, mostly gone within half a second.
  std::vector<Window> shot = ClipWindows("shotgun", 0.05f);
  ASSERT_GT(shot.size(), 10u);
  // Window 10 begins half a second in. The first 0.05 s must be more than four times as loud.
  EXPECT_GT(shot[0].rms, 4 * shot[10].rms);
  // A splash is noise: far more zero crossings than any tone of a voice.
  std::vector<Window> splash = ClipWindows("water_splash", 0.1f);
  ASSERT_FALSE(splash.empty());
  // A pure tone would need a pitch above 1500 Hz to cross zero this often.
  EXPECT_GT(splash[0].crossings, 3000.0f);
  // A scream is a voice whose pitch rises.
  std::vector<Window> scream = ClipWindows("scream", 0.1f);
  ASSERT_GT(scream.size(), 6u);
  // Compares the stretch from 0.1 s with the one from 0.6 s, leaving out the very start of the
  // sound.
  EXPECT_LT(scream[1].crossings, scream[6].crossings);
  EXPECT_LT(scream[1].crossings, 3000.0f);
  // Birds chirp high.
  std::vector<Window> birds = ClipWindows("birds_flew", 0.05f);
  // Starting at 0 makes a clip without windows fail the check below.
  float top = 0;
  for (const Window& x : birds) top = std::max(top, x.crossings);
  EXPECT_GT(top, 3000.0f);
}
#endif

TEST_F(ClipsAndBackends, WithoutADeviceTheMixerFallsBackToSilence) {
  // The driver name has to be set before Init, which is when SDL picks its driver.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::StartCapture();
  // Init returns the backend really in use, so asking for the mixer and getting silence is visible
  // to the caller.
  EXPECT_EQ(Audio::Init(Audio::Backend::Mixer), Audio::Backend::Null);
  Log::StopCapture();
  EXPECT_TRUE(Log::Contains("Audio: no sound device opened"));
  EXPECT_EQ(Audio::backendName(), "null");
}

TEST_F(ClipsAndBackends, TheMixerKeepsTheSameTiming) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Where even the dummy driver will not open there is nothing to compare, so the test is skipped
  // and not failed.
  if (Audio::Init(Audio::Backend::Mixer) != Audio::Backend::Mixer) GTEST_SKIP() << "no dummy audio driver";
  EXPECT_NE(Audio::backendName().find("dummy"), std::string::npos);
  WriteWav(folder / "bite.wav", 11025, 22050);
  auto file = AudioClip::LoadFile("bite", (folder / "bite.wav").string());
  // Both clips last 11025 / 22050 = 0.5 s, or 30 frames, one from a file and one from memory.
  auto memory = AudioClip::Create("tone", std::vector<int16_t>(11025, 500), 1, 22050);
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->setClip(file);
  source->Play();
  source->PlayOneShot(memory);
  source->setVolume(0.5f);
  source->Pause();
  // This frame passes while the source is paused, so it must not count towards the 30.
  Engine::Get().Frame(1.0f / 60);
  source->UnPause();
  // 29 frames after the pause the clip still has one to go, and the next frame ends it, just as
  // without a sound device.
  for (int i = 0; i < 29; ++i) Engine::Get().Frame(1.0f / 60);
  EXPECT_TRUE(source->isPlaying());
  Engine::Get().Frame(1.0f / 60);
  EXPECT_FALSE(source->isPlaying());
  // The one-shot was paused with the clip and has the same length, so it ends on the same frame.
  EXPECT_EQ(source->oneShotCount(), 0);
  Audio::Shutdown();
  EXPECT_EQ(Audio::backend(), Audio::Backend::Null);
}

}  // namespace

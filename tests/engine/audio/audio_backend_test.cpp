// Clips from files and memory, the generated sound set, and the choice of backend.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>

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
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(frequency);
  u32(frequency * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(1000 * std::sin(i * 0.1))));
}

class ClipsAndBackends : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    AudioClip::Clear();
    std::string pattern = (fs::temp_directory_path() / "croc-audio-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    if (const char* d = getenv("SDL_AUDIODRIVER")) savedDriver = d;
  }
  void TearDown() override {
    Engine::Reset();
    Audio::Shutdown();
    fs::remove_all(folder);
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
  EXPECT_EQ(AudioClip::LoadFolder(folder.string()), 2);
  EXPECT_EQ(AudioClip::Names(), (std::vector<std::string>{"bite", "coin"}));
  EXPECT_FLOAT_EQ(AudioClip::Find("coin")->length(), 0.2f);
}

TEST_F(ClipsAndBackends, AnUnreadableFileIsReportedAndNotKept) {
  std::ofstream(folder / "broken.wav") << "RIFF....junk";
  Log::StartCapture();
  EXPECT_EQ(AudioClip::LoadFile("broken", (folder / "broken.wav").string()), nullptr);
  EXPECT_EQ(AudioClip::LoadFile("gone", (folder / "gone.wav").string()), nullptr);
  Log::StopCapture();
  EXPECT_TRUE(Log::Contains("Audio clip \"broken\": can't read"));
  EXPECT_TRUE(Log::Contains("Audio clip \"gone\": can't read"));
  EXPECT_EQ(AudioClip::Find("broken"), nullptr);
}

TEST_F(ClipsAndBackends, SamplesInMemoryMakeAClip) {
  auto clip = AudioClip::Create("beep", std::vector<int16_t>(44100, 0), 2, 22050);
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  auto timing = AudioClip::Register("music", 8.0f);
  EXPECT_FALSE(timing->hasAudio());
  EXPECT_FLOAT_EQ(timing->length(), 8.0f);
}

#ifdef CROC_SOUNDS_DIR
TEST_F(ClipsAndBackends, TheGeneratedSoundSetIsComplete) {
  // The test program sits beside the folder, so it is found without the compiled-in path.
  std::string dir = Audio::FindClipFolder("/nonexistent");
  ASSERT_EQ(dir, CROC_SOUNDS_DIR);
  EXPECT_GT(AudioClip::LoadFolder(dir), 20);
  for (const char* name : {"button_click", "menu_music", "gameplay_music", "level_complete", "level_fail", "scream",
                           "grab_eat", "male_scream", "attack", "water_splash", "hit_1", "hit_2", "hit_3", "run_loop",
                           "swim", "low_health", "sheep", "deer", "chicken", "shotgun", "star", "birds_flew",
                           "projectile_attack", "projectile", "fire_attack", "bite", "splash", "footstep", "coin"}) {
    SCOPED_TRACE(name);
    auto clip = AudioClip::Find(name);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 20.0f);
  }
  EXPECT_GE(AudioClip::Find("menu_music")->length(), 4.0f);
}
#endif

TEST_F(ClipsAndBackends, WithoutADeviceTheMixerFallsBackToSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::StartCapture();
  EXPECT_EQ(Audio::Init(Audio::Backend::Mixer), Audio::Backend::Null);
  Log::StopCapture();
  EXPECT_TRUE(Log::Contains("Audio: no sound device opened"));
  EXPECT_EQ(Audio::backendName(), "null");
}

TEST_F(ClipsAndBackends, TheMixerKeepsTheSameTiming) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (Audio::Init(Audio::Backend::Mixer) != Audio::Backend::Mixer) GTEST_SKIP() << "no dummy audio driver";
  EXPECT_NE(Audio::backendName().find("dummy"), std::string::npos);
  WriteWav(folder / "bite.wav", 11025, 22050);
  auto file = AudioClip::LoadFile("bite", (folder / "bite.wav").string());
  auto memory = AudioClip::Create("tone", std::vector<int16_t>(11025, 500), 1, 22050);
  auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->setClip(file);
  source->Play();
  source->PlayOneShot(memory);
  source->setVolume(0.5f);
  source->Pause();
  Engine::Get().Frame(1.0f / 60);
  source->UnPause();
  for (int i = 0; i < 29; ++i) Engine::Get().Frame(1.0f / 60);
  EXPECT_TRUE(source->isPlaying());
  Engine::Get().Frame(1.0f / 60);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotCount(), 0);
  Audio::Shutdown();
  EXPECT_EQ(Audio::backend(), Audio::Backend::Null);
}

}  // namespace

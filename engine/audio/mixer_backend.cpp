// The SDL2_mixer backend: every voice is a mixer channel. Chunks are made once per clip (from
// its file, or from its samples) and kept until the backend closes. Pitch is not played: the
// audio system still times a pitched source by its pitch.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/wav_file.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {

constexpr int kChannels = 32;

class MixerBackend final : public AudioBackend {
 public:
  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      error = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    opened_ = true;
    openedAt_ = SDL_GetTicks64();
    Mix_AllocateChannels(kChannels);
    owner_.assign(kChannels, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "?";
    return true;
  }

  ~MixerBackend() override {
    if (!opened_) return;
    Log::Debug(fmt::format("audio: device closed at {:.3f} s", (SDL_GetTicks64() - openedAt_) / 1000.0));
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::string name() const override { return "SDL_mixer (" + driver_ + ")"; }

  int Start(const AudioClip& clip, bool loop, float volume) override {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return 0;  // every channel busy: this one stays silent
    Mix_Volume(channel, ToMixer(volume));
    channel = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    // Wall-clock seconds since the device opened: where the sound lands in a captured stream.
    Log::Debug(fmt::format("audio: frame {} start {} at {:.3f} s{}", Time::frameCount(), clip.name(),
                           (SDL_GetTicks64() - openedAt_) / 1000.0, volume <= 0.0f ? " (muted)" : ""));
    if (channel < 0 || channel >= kChannels) return 0;
    owner_[channel] = ++nextVoice_;
    return nextVoice_;
  }

  void Stop(int voice) override {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    owner_[ch] = 0;
  }

  void SetVolume(int voice, float volume) override {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, ToMixer(volume));
  }

  void SetPaused(int voice, bool paused) override {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    if (paused) Mix_Pause(ch);
    else Mix_Resume(ch);
  }

 private:
  static int ToMixer(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

  // A channel that finished by itself and was given to a newer voice no longer answers to
  // the old id, so a late Stop cannot cut someone else's sound.
  int ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (int ch = 0; ch < kChannels; ++ch)
      if (owner_[ch] == voice) return ch;
    return -1;
  }

  Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.id());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.path().empty()) {
      chunk = Mix_LoadWAV(clip.path().c_str());
    } else if (!clip.samples().empty()) {
      std::vector<uint8_t> image = wav::Encode(clip.samples(), clip.channels(), clip.frequency());
      chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1);
    }
    if (!chunk && clip.hasAudio()) Log::Warningf("Audio clip \"{}\" can't be played: {}", clip.name(), Mix_GetError());
    chunks_[clip.id()] = chunk;  // a failure is remembered too, so it is reported once
    return chunk;
  }

  bool opened_ = false;
  Uint64 openedAt_ = 0;
  std::string driver_;
  std::vector<int> owner_;  // voice id per channel
  int nextVoice_ = 0;
  std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& error) {
  auto b = std::make_unique<MixerBackend>();
  if (!b->Open(error)) return nullptr;
  return b;
}

}  // namespace engine

// The output side of audio (private to the module). The audio system keeps the playing state
// of every source itself, with exact timing against clip lengths, and tells the backend what
// to sound: the null backend sounds nothing, the mixer backend plays through SDL2_mixer.
// Voices are ids the backend hands out; 0 means "nothing sounds" and is ignored everywhere.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual std::string name() const = 0;
  // Starts the clip from its beginning at the given volume (0..1).
  virtual int Start(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
};

std::unique_ptr<AudioBackend> MakeNullBackend();
// Opens the default sound device; null (with the reason in `error`) when none opens.
std::unique_ptr<AudioBackend> MakeMixerBackend(std::string& error);

}  // namespace engine

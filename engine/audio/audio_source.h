// AudioSource: a playback channel on an object. It plays its own clip (Play/Stop/Pause) and any
// number of overlapping one-shots (PlayOneShot) that leave the clip alone. `isPlaying` is about
// its own clip only: one-shots never count. Sound runs in real time, unaffected by the time
// scale, but stands still while AudioListener is paused. Mute keeps it playing silently.
// Disabling the source or its object stops everything on it. The audio stage advances it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource final : public Component {
 public:
  ~AudioSource() override;

  bool playOnAwake = true;           // play its clip whenever it is enabled
  bool ignoreListenerPause = false;  // keeps playing while AudioListener is paused (menus)

  const AudioClipPtr& clip() const { return clip_; }
  void setClip(AudioClipPtr clip);  // another clip stops the one playing
  bool loop() const { return loop_; }
  void setLoop(bool on);
  bool mute() const { return mute_; }
  void setMute(bool on) { mute_ = on; }
  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void setPitch(float p);   // playback rate, 0..3

  // Its own clip, from the start; again from the start when already playing.
  void Play();
  void Stop();     // the clip and every one-shot
  void Pause();    // the clip and every one-shot, until UnPause
  void UnPause();
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  bool isPlaying() const { return main_.active && !paused_; }
  bool isPaused() const { return paused_; }
  float time() const;  // seconds into its clip
  void setTime(float seconds);
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;

  // The audio stage: `seconds` of real time have passed.
  void Advance(double seconds);
  void SyncBackend();  // pushes volume and pause changes to the backend

 private:
  friend class AudioSystem;
  struct Voice {
    AudioClipPtr clip;
    bool active = false;
    bool loop = false;
    bool backendLoops = false;
    double time = 0;
    float volumeScale = 1;
    int backendId = 0;
    int64_t startFrame = 0;  // real time starts counting at the next frame
    float sentVolume = -1;
    bool sentPaused = false;
  };
  bool Held() const;  // paused by itself or by the listener
  float EffectiveVolume(const Voice& v) const;
  void StartVoice(Voice& v);
  void EndVoice(Voice& v);
  bool AdvanceVoice(Voice& v, double seconds);  // false once it has ended

  AudioClipPtr clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool paused_ = false;
  Voice main_;
  std::vector<Voice> oneShots_;
  int systemSlot_ = -1;
};

}  // namespace engine

/*
 * Plays one main voice and a list of one-shots, keeping their time itself and using the backend
 * only for output. Play and PlayOneShot fill a Voice and pass it to StartVoice. AudioSystem then
 * calls Advance, which moves voices on or ends them, and SyncBackend, which sends only volume and
 * pause values that differ from those last sent.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/time.h"

namespace engine {

// AudioSystem holds raw pointers, so the slot must be emptied before the object goes. After
// OnDisable this does nothing.
AudioSource::~AudioSource() { AudioSystem::Get().Remove(this); }

void AudioSource::OnEnable() {
  AudioSystem::Get().Add(this);
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioSystem::Get().Remove(this);
}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  EndVoice(main_);
  clip_ = std::move(clip);
}

// The playing voice gets the new value at once, but the backend hears of it only when the clip
// next reaches its end, in AdvanceVoice.
void AudioSource::setLoop(bool on) {
  loop_ = on;
  main_.loop = on;
}

void AudioSource::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::setPitch(float p) { pitch_ = std::clamp(p, 0.0f, 3.0f); }

bool AudioSource::Held() const { return paused_ || (AudioListener::pause() && !ignoreListenerPause); }

// Volume 0.5, scale 0.8 and listener 0.5 give 0.2. The scale has no upper bound, so the result can
// pass 1; the mixer backend clamps it.
float AudioSource::EffectiveVolume(const Voice& v) const {
  return mute_ ? 0.0f : volume_ * v.volumeScale * AudioListener::volume();
}

// A new backend voice starts unpaused, hence sentPaused is false; if the source is held, the next
// SyncBackend sends the pause. A timing-only clip gets id 0 and just runs its clock.
void AudioSource::StartVoice(Voice& v) {
  v.active = true;
  v.time = 0;
  v.startFrame = Time::frameCount();
  v.sentVolume = EffectiveVolume(v);
  v.sentPaused = false;
  v.backendLoops = v.loop;
  v.backendId = v.clip->hasAudio() ? AudioSystem::Get().backend().Start(*v.clip, v.loop, v.sentVolume) : 0;
}

void AudioSource::EndVoice(Voice& v) {
  if (v.backendId) AudioSystem::Get().backend().Stop(v.backendId);
  v.backendId = 0;
  v.active = false;
  v.time = 0;
}

void AudioSource::Play() {
  if (!clip_) return;
  EndVoice(main_);
  paused_ = false;
  main_.clip = clip_;
  main_.loop = loop_;
  main_.volumeScale = 1.0f;
  StartVoice(main_);
}

void AudioSource::Stop() {
  EndVoice(main_);
  for (auto& v : oneShots_) EndVoice(v);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  paused_ = true;
  SyncBackend();
}

void AudioSource::UnPause() {
  paused_ = false;
  SyncBackend();
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) return;
  Voice v;
  v.clip = clip;
  v.volumeScale = std::max(0.0f, volumeScale);
  StartVoice(v);
  oneShots_.push_back(std::move(v));
}

float AudioSource::time() const { return main_.active ? static_cast<float>(main_.time) : 0.0f; }

void AudioSource::setTime(float seconds) {
  // Moves the clock only; the backend keeps sounding from where it was.
  if (main_.active && main_.clip) main_.time = std::clamp<double>(seconds, 0.0, main_.clip->length());
}

bool AudioSource::AdvanceVoice(Voice& v, double seconds) {
  // Without this a voice would be charged the whole delta of the frame it began in.
  if (v.startFrame == Time::frameCount()) return true;  // started this frame
  const double length = v.clip->length();
  // At pitch 0 the clock stands still, so a clip with any length stays active until it is stopped.
  v.time += seconds * pitch_;
  if (v.time < length) return true;
  if (v.loop && length > 0) {
    // Keeps the overshoot, even over several laps: 2.7 s in a 1.25 s clip becomes 0.2 s. A looping
    // clip of length 0 skips this branch and ends, which avoids a division by zero.
    v.time = std::fmod(v.time, length);
    if (!v.backendLoops && v.clip->hasAudio()) {  // looping was switched on while it played
      AudioSystem::Get().backend().Stop(v.backendId);
      v.backendLoops = true;
      v.backendId = AudioSystem::Get().backend().Start(*v.clip, true, EffectiveVolume(v));
    }
    return true;
  }
  EndVoice(v);
  return false;
}

void AudioSource::Advance(double seconds) {
  if (Held()) return;
  if (main_.active) AdvanceVoice(main_, seconds);
  std::erase_if(oneShots_, [&](Voice& v) { return !AdvanceVoice(v, seconds); });
}

void AudioSource::SyncBackend() {
  AudioBackend& b = AudioSystem::Get().backend();
  const bool held = Held();
  auto sync = [&](Voice& v) {
    // Id 0 also marks voices that found no free channel or lost theirs when the backend was
    // swapped.
    if (!v.backendId) return;
    float vol = EffectiveVolume(v);
    if (vol != v.sentVolume) b.SetVolume(v.backendId, v.sentVolume = vol);
    if (held != v.sentPaused) b.SetPaused(v.backendId, v.sentPaused = held);
  };
  if (main_.active) sync(main_);
  for (auto& v : oneShots_) sync(v);
}

}  // namespace engine

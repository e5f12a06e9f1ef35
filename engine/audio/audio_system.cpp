/*
 * Holds the enabled sources in an array of raw pointers; AfterUpdate advances each one and then
 * syncs it with the backend. A source stores its own index, so Remove can null its slot at once
 * and leave a hole. Compact closes the holes and rewrites the indexes, which must not happen while
 * the loop runs; running_ guards that.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(MakeNullBackend()) {}
AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() {
  static AudioSystem instance;
  return instance;
}

AudioBackend& AudioSystem::backend() { return *backend_; }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> b) {
  for (AudioSource* s : items_)
    if (s) {
      // Ids belong to the backend that issued them; on the new one they could name an unrelated
      // voice.
      s->main_.backendId = 0;
      for (auto& v : s->oneShots_) v.backendId = 0;
    }
  backend_ = b ? std::move(b) : MakeNullBackend();
}

void AudioSystem::Add(AudioSource* s) {
  Engine::Get().AddSystem(this);
  if (s->systemSlot_ >= 0) return;
  // Compacts only when over half the slots are holes: 65 holes in 129 slots qualify, in 130 they
  // don't.
  if (!running_ && holes_ > 64 && holes_ * 2 > items_.size()) Compact();
  s->systemSlot_ = static_cast<int>(items_.size());
  items_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) {
  if (s->systemSlot_ < 0) return;
  items_[s->systemSlot_] = nullptr;
  s->systemSlot_ = -1;
  ++holes_;
}

void AudioSystem::Compact() {
  size_t w = 0;
  for (AudioSource* s : items_) {
    if (!s) continue;
    s->systemSlot_ = static_cast<int>(w);
    items_[w++] = s;
  }
  items_.resize(w);
  holes_ = 0;
}

void AudioSystem::AfterUpdate(float) {
  const double seconds = Time::unscaledDeltaTime();  // sound runs in real time
  // A source added during the loop may reallocate items_, so slots are read by index, and it waits
  // for the next pass.
  const size_t n = items_.size();
  running_ = true;
  for (size_t i = 0; i < n; ++i)
    if (AudioSource* s = items_[i]) {
      s->Advance(seconds);
      s->SyncBackend();
    }
  running_ = false;
  if (holes_) Compact();
}

}  // namespace engine

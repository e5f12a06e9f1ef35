// A registration point through which core code reaches a service that lives in another part of
// the game (the sound manager, the ad facade) without depending on its class. The service
// registers itself when it wakes; a destroyed one reads as absent, and a missing one is skipped.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/core/SoundState.h"

namespace game {

template <class Interface>
class ServiceLink {
 public:
  // `owner` is the component whose lifetime the registration follows (usually the service).
  static void Register(engine::Component* owner, Interface* service) {
    owner_ = engine::Ref<engine::Component>(owner);
    service_ = service;
  }
  static void Unregister(const engine::Component* owner) {
    if (owner_.get() == owner) {
      owner_.reset();
      service_ = nullptr;
    }
  }
  // The registered service, or nullptr when none is registered or its owner is gone.
  static Interface* Get() { return owner_ ? service_ : nullptr; }

 private:
  static inline engine::Ref<engine::Component> owner_;
  static inline Interface* service_ = nullptr;
};

// What the game manager forwards to the sound manager, and what screens ask of it directly.
// Only the first two are required; the sound manager overrides the rest it offers.
class SoundEventSink {
 public:
  virtual ~SoundEventSink() = default;
  virtual void PlaySound() = 0;  // plays GameManager's current sound state
  virtual void MuteMusic() = 0;
  virtual void SetSounds() {}      // applies both settings after a switch changed one
  virtual void UnMuteMusic() {}
  virtual void MuteSound() {}    // the effect, run and warning sources
  virtual void UnMuteSound() {}
  virtual void stopHealthSound() {}
  virtual void PlayStarSound() {}
  virtual void playRunSound() {}   // the player's walk/run loop
  virtual void playSwimSound() {}
  virtual void stopRunSound() {}
  virtual void playHealthSound() {}  // the low-health warning loop
  virtual void setGameLevelSounds(SoundState) {}  // the music of a scene starting
  virtual void playHumanSound(int soundEffectID) {}  // 2 a man's scream, 3 a hunter's shot
};
using SoundManagerLink = ServiceLink<SoundEventSink>;

// What the menus ask of the ad facade.
class AdRequests {
 public:
  virtual ~AdRequests() = default;
  virtual void ShowRewardedAd() = 0;      // Variables::rewardType is set beforehand
  virtual void ShowInterstitialAd() = 0;  // marks an interstitial moment
};
using AdsLink = ServiceLink<AdRequests>;

}  // namespace game

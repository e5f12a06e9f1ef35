// The game's one audio service: four sources in two groups (sound: effects, run loop, warning;
// music: background), the clips, the player's two settings, the numbered sound events that
// GameManager forwards, the player loops, NPC sounds and the star jingle. A surviving singleton;
// its sources sit on its own object so their mute flags outlive scene loads. Every clip and
// source is set by the scene (content/scenes); the code assigns none of them.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/core/ServiceLink.h"
#include "game/core/SingeltonBase.h"

namespace game {

class SoundManager : public SingeltonBase<SoundManager>, public SoundEventSink {
 public:
  static constexpr const char* kSingletonName = "SoundManager";
  static constexpr int kHumanSoundScene = 3;  // the only scene where NPC voices and shots sound

  engine::AudioClipPtr buttonClickSound, menuBGSound, gamePlayBGSound, levelCompleteSound, levelFailSound,
      screamSound, grabEatSound, maleScreamSound, attackSound, waterSplashSound;
  std::vector<engine::AudioClipPtr> hitSound;  // one picked at random per hit
  engine::AudioClipPtr runSound, swimSound, sheep, deer, chicken, shotGunFire, starSound, birdsFlewSound,
      projectileAttackSound, projectileSound, fireAttackSound;

  engine::Ref<engine::AudioSource> gamePlayEffectsSource;  // sound group; plays its own clip on SetSounds
  engine::Ref<engine::AudioSource> runSoundSource;         // sound group
  engine::Ref<engine::AudioSource> healthSoundSource;      // sound group; its own clip is the warning
  engine::Ref<engine::AudioSource> BackgroundSoundSource;  // music group

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void SetSounds();
  void MuteSound() override;
  void UnMuteSound() override;
  void MuteMusic() override;
  void UnMuteMusic() override;
  void muteMusicExceptEffectSource();
  void setGameLevelSounds(SoundState soundState) override;
  void PlayMenuBGSound();
  void PlayGamePlaySound();

  void PlaySound() override;
  void ButtonClickSound();
  void FireAtttackSound();
  void ProjectileAtttackSound();
  void ProjectileSound();
  void PlayStarSound() override;

  void playRunSound() override;
  void playSwimSound() override;
  void stopRunSound() override;
  void playHealthSound() override;
  void stopHealthSound() override;

  void playHumanSound(int soundEffectID) override;
  void playAnimalSound(int soundEffectID);

 private:
  void OneShot(const engine::AudioClipPtr& clip);
  void SetSoundGroupMute(bool on);
  void EndLevelLoops();
  bool EffectsSourcePlaying() const;
  bool appliedSettings_ = false;
  // The effects source's own clip as the scene set it; a scream takes the source's clip over.
  engine::AudioClipPtr effectsOwnClip_;
  bool effectsOwnClipTaken_ = false;
};

}  // namespace game

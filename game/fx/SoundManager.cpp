/*
 * Turns sound events and direct calls into playback on four audio sources. Awake registers the
 * surviving instance, and its first enabling applies the player's settings through SetSounds.
 * PlaySound takes no argument: it reads the event from GameManager, so the state must be set
 * before the call. Effects go through OneShot, which drops a missing clip or source, while the
 * run, swim and warning sounds have sources of their own. Mute calls change only flags on the
 * sources, so playback and muting are independent of each other.
 */
#include "game/fx/SoundManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"

namespace game {
namespace {

// Debug lines name what a player would hear, so a scripted run can be read back as sound.
void Trace(std::string_view what) { engine::Log::Debug(fmt::format("Sound: frame {} {}", engine::Time::frameCount(), what)); }

void SetMute(const engine::Ref<engine::AudioSource>& s, bool on) {
  if (s) s->setMute(on);
}

}  // namespace

// A duplicate returns before registering, so it neither takes over the link nor subscribes to
// scene loads. For the surviving instance, every later scene load ends the level loops.
void SoundManager::Awake() {
  SingeltonBase::Awake();
  if (isDuplicate()) return;
  SoundManagerLink::Register(this, this);
  engine::SceneManager::sceneLoaded.Add(this, [this](const engine::Scene&) { EndLevelLoops(); });
}

// The settings are applied once. Without the flag, enabling the object again would put the menu
// track back and replay the effects source's clip.
void SoundManager::OnEnable() {
  if (isDuplicate() || appliedSettings_) return;
  appliedSettings_ = true;
  SetSounds();
}

void SoundManager::OnDestroy() {
  SoundManagerLink::Unregister(this);
  engine::SceneManager::sceneLoaded.Remove(this);
}

// The warning and the walk/run loop belong to the level that started them. Leaving it from the
// pause menu shows no result screen to stop them, and the sources outlive the scene: without
// this the alarm looped on in the menus.
void SoundManager::EndLevelLoops() {
  if (healthSoundSource) healthSoundSource->Stop();
  if (runSoundSource) runSoundSource->Stop();
}

void SoundManager::SetSounds() {
  engine::Log::Info("Sound play in setsounds outside");
  // Taken on the first call only, because SCREAMSOUND later replaces the source's clip and a
  // second reading could store the scream. A separate flag is used since the clip itself may be
  // null.
  if (gamePlayEffectsSource && !effectsOwnClipTaken_) {
    effectsOwnClip_ = gamePlayEffectsSource->clip();
    effectsOwnClipTaken_ = true;
  }
  if (UserPrefs::isSound) {
    SetSoundGroupMute(false);
    // Its own clip, not the last scream that took the source over.
    if (gamePlayEffectsSource) {
      gamePlayEffectsSource->setClip(effectsOwnClip_);
      gamePlayEffectsSource->Play();
    }
  } else {
    SetSoundGroupMute(true);
  }
  // With music on, this selects the menu track even when called during a level; PlayGamePlaySound
  // has to run afterwards to bring the level's track back.
  if (UserPrefs::isMusic) {
    if (BackgroundSoundSource) {
      BackgroundSoundSource->setClip(menuBGSound);
      BackgroundSoundSource->setMute(false);
      BackgroundSoundSource->Play();
    }
  } else {
    engine::Log::Info("Sound play in setsounds music");
    SetMute(BackgroundSoundSource, true);
  }
}

// The background source is left out so that the sound and music settings stay independent.
void SoundManager::SetSoundGroupMute(bool on) {
  SetMute(gamePlayEffectsSource, on);
  SetMute(runSoundSource, on);
  SetMute(healthSoundSource, on);
}

void SoundManager::MuteSound() { SetSoundGroupMute(true); }
void SoundManager::UnMuteSound() { SetSoundGroupMute(false); }
void SoundManager::MuteMusic() { SetMute(BackgroundSoundSource, true); }
void SoundManager::UnMuteMusic() { SetMute(BackgroundSoundSource, false); }

// The effects source keeps its current flag, so one-shots stay audible if they were before.
// Undoing this takes both UnMuteSound and UnMuteMusic.
void SoundManager::muteMusicExceptEffectSource() {
  SetMute(BackgroundSoundSource, true);
  SetMute(runSoundSource, true);
  SetMute(healthSoundSource, true);
}

// Only the two music states act here; any other state is ignored.
void SoundManager::setGameLevelSounds(SoundState soundState) {
  if (soundState == SoundState::GAMEPLAYSOUND) PlayGamePlaySound();
  else if (soundState == SoundState::MENUSOUND) PlayMenuBGSound();
}

// With music off it returns before touching the source, so the clip stays as it was.
void SoundManager::PlayMenuBGSound() {
  if (!UserPrefs::isMusic || !BackgroundSoundSource) return;
  engine::Log::Info("Sound Playing menu");
  BackgroundSoundSource->setClip(menuBGSound);
  BackgroundSoundSource->Play();
}

void SoundManager::PlayGamePlaySound() {
  if (!UserPrefs::isMusic || !BackgroundSoundSource) return;
  engine::Log::Info("Sound Playing game");
  BackgroundSoundSource->setClip(gamePlayBGSound);
  BackgroundSoundSource->Play();
}

// A missing source also gives false, so a caller that goes on to use the source must still check
// it, as the scream case does.
bool SoundManager::EffectsSourcePlaying() const { return gamePlayEffectsSource && gamePlayEffectsSource->isPlaying(); }

// Plays without replacing the source's own clip, which SetSounds relies on.
void SoundManager::OneShot(const engine::AudioClipPtr& clip) {
  if (gamePlayEffectsSource && clip) gamePlayEffectsSource->PlayOneShot(clip);
}

// Plays whatever state GameManager holds at this moment, and does nothing when no manager exists.
void SoundManager::PlaySound() {
  GameManager* manager = GameManager::Existing();
  if (!manager) return;
  const SoundState state = manager->GetSoundState();
  Trace(ToString(state));
  switch (state) {
    case SoundState::BUTTONCLICKSOUND: ButtonClickSound(); break;
    case SoundState::MUTESOUND: MuteSound(); break;
    case SoundState::UNMUTESOUND: UnMuteSound(); break;
    case SoundState::LEVELCOMPLETIONSOUND: OneShot(levelCompleteSound); break;
    case SoundState::PLAYERATTACKSOUND: OneShot(attackSound); break;
    case SoundState::WATERSPLASHSOUND: OneShot(waterSplashSound); break;
    case SoundState::MUTEMUSIC: MuteMusic(); break;
    case SoundState::UNMUTEMUSIC: UnMuteMusic(); break;
    case SoundState::HITSOUND:
      // An empty list has no index to pick. The index is valid as long as Range leaves out its
      // upper bound: three clips give Range(0, 3) and indexes 0 to 2.
      if (!hitSound.empty()) OneShot(hitSound[engine::Random::Range(0, static_cast<int>(hitSound.size()))]);
      break;
    case SoundState::SCREAMSOUND:
      // The scream becomes the source's clip instead of a one-shot, and is skipped while the
      // source is busy, so repeated events don't restart it.
      if (!EffectsSourcePlaying() && gamePlayEffectsSource) {
        gamePlayEffectsSource->setClip(screamSound);
        gamePlayEffectsSource->Play();
      }
      break;
    case SoundState::LEVELFAIL: OneShot(levelFailSound); break;
    case SoundState::GRABEATSOUND: OneShot(grabEatSound); break;
    case SoundState::BIRDFLEW: OneShot(birdsFlewSound); break;
    case SoundState::ProjectileAttack: ProjectileAtttackSound(); break;
    case SoundState::FireAttack: FireAtttackSound(); break;
    case SoundState::ProjectileAttackProjectile: ProjectileSound(); break;
    // Nothing plays for these here: music is chosen through setGameLevelSounds and running through
    // playRunSound.
    case SoundState::MENUSOUND:
    case SoundState::PLAYERRUNSOUND:
    case SoundState::GAMEPLAYSOUND:
    case SoundState::NONE: break;
  }
}

void SoundManager::ButtonClickSound() { OneShot(buttonClickSound); }
void SoundManager::FireAtttackSound() { OneShot(fireAttackSound); }
void SoundManager::ProjectileAtttackSound() { OneShot(projectileAttackSound); }
void SoundManager::ProjectileSound() { OneShot(projectileSound); }
void SoundManager::PlayStarSound() { OneShot(starSound); }

// Sets the clip on every call, which also lets the next playSwimSound get past its clip check.
void SoundManager::playRunSound() {
  if (!runSoundSource) return;
  Trace("playRunSound");
  runSoundSource->setClip(runSound);
  runSoundSource->Play();
}

// The source's clip doubles as the mark that the swim sound was started: further calls return
// early until playRunSound puts the run clip back.
void SoundManager::playSwimSound() {
  if (!runSoundSource || runSoundSource->clip() == swimSound) return;
  Trace("playSwimSound");
  runSoundSource->setClip(swimSound);
  runSoundSource->PlayOneShot(swimSound);
}

// Traced only if something was playing, so repeated stops don't fill the log.
void SoundManager::stopRunSound() {
  if (!runSoundSource) return;
  if (runSoundSource->isPlaying()) Trace("stopRunSound");
  runSoundSource->Stop();
}

// The hunger rule calls this every frame while health is low; the isPlaying check keeps the
// warning from restarting each time.
void SoundManager::playHealthSound() {
  if (!healthSoundSource || healthSoundSource->isPlaying()) return;
  Trace("playHealthSound");
  healthSoundSource->Play();
}

// Also called every frame while health is fine, hence the trace only on a real stop.
void SoundManager::stopHealthSound() {
  if (!healthSoundSource) return;
  if (healthSoundSource->isPlaying()) Trace("stopHealthSound");
  healthSoundSource->Stop();
}

// Silent outside the scene with build index 3, and while the effects source is busy. Only ids 3
// and 2 have a clip.
void SoundManager::playHumanSound(int soundEffectID) {
  if (EffectsSourcePlaying() || engine::SceneManager::GetActiveScene().buildIndex != kHumanSoundScene) return;
  if (soundEffectID == 3) OneShot(shotGunFire);
  else if (soundEffectID == 2) OneShot(maleScreamSound);
}

// Ids 0, 1 and 3 have a clip; others, 2 included, stay silent. Unlike the human sounds, this isn't
// tied to a scene.
void SoundManager::playAnimalSound(int soundEffectID) {
  if (EffectsSourcePlaying()) return;
  switch (soundEffectID) {
    case 0: OneShot(sheep); break;
    case 1: OneShot(deer); break;
    case 3: OneShot(chicken); break;
    default: break;
  }
}

}  // namespace game

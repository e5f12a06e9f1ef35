// The sound manager of the start scene: its four sources on its own object, with their loop
// flags, volumes and own clips, and every clip field, as a scene editor would set them. Clips
// come from the generated sound set by file name; a name the set lacks leaves its field empty.
#include <string_view>

#include "content/scenes/scenes.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/fx/SoundManager.h"

namespace content {
namespace {

engine::AudioClipPtr Clip(std::string_view name) { return engine::AudioClip::Find(name); }

engine::AudioSource* Source(engine::GameObject* go, bool loop, float volume, engine::AudioClipPtr ownClip = {}) {
  auto* s = go->AddComponent<engine::AudioSource>();
  s->playOnAwake = false;
  s->setLoop(loop);
  s->setVolume(volume);
  s->setClip(std::move(ownClip));
  return s;
}

}  // namespace

void BuildSoundManager() {
  engine::GameObject* go = engine::GameObject::Create(game::SoundManager::kSingletonName);
  // The effects source's own clip is a short chime: SetSounds starts it, and while it plays
  // screams and NPC voices are held back, so it must end quickly.
  engine::AudioSource* effects = Source(go, false, 1.0f, Clip("sound_on"));
  engine::AudioSource* run = Source(go, true, 0.7f);
  engine::AudioSource* health = Source(go, true, 0.9f, Clip("low_health"));
  engine::AudioSource* music = Source(go, true, 0.5f);
  music->ignoreListenerPause = true;

  auto* m = go->AddComponent<game::SoundManager>();
  m->gamePlayEffectsSource = effects;
  m->runSoundSource = run;
  m->healthSoundSource = health;
  m->BackgroundSoundSource = music;

  m->buttonClickSound = Clip("button_click");
  m->menuBGSound = Clip("menu_music");
  m->gamePlayBGSound = Clip("gameplay_music");
  m->levelCompleteSound = Clip("level_complete");
  m->levelFailSound = Clip("level_fail");
  m->screamSound = Clip("scream");
  m->grabEatSound = Clip("grab_eat");
  m->maleScreamSound = Clip("male_scream");
  m->attackSound = Clip("attack");
  m->waterSplashSound = Clip("water_splash");
  for (const char* hit : {"hit_1", "hit_2", "hit_3"})
    if (auto c = Clip(hit)) m->hitSound.push_back(c);
  m->runSound = Clip("run_loop");
  m->swimSound = Clip("swim");
  m->sheep = Clip("sheep");
  m->deer = Clip("deer");
  m->chicken = Clip("chicken");
  m->shotGunFire = Clip("shotgun");
  m->starSound = Clip("star");
  m->birdsFlewSound = Clip("birds_flew");
  m->projectileAttackSound = Clip("projectile_attack");
  m->projectileSound = Clip("projectile");
  m->fireAttackSound = Clip("fire_attack");
}

}  // namespace content

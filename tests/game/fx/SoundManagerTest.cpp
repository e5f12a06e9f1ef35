// The sound manager as the start scene builds it: settings, the event table, the player loops,
// the warning, NPC sounds and the hit sound. Clips are silent stand-ins of known lengths; the
// null backend's debug log says which clip started.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/collision.h"
#include "game/core/GameManager.h"
#include "game/core/UserPrefs.h"
#include "game/fx/HitSound.h"
#include "game/fx/SoundManager.h"
#include "tests/game/core/TempDataFolder.h"
#include "tests/support/fresh_runtime.h"

namespace game {
namespace {

constexpr float kDt = 1.0f / 64;

// A clip with samples (so the backend hears about it) lasting `seconds`.
void MakeClip(const char* name, float seconds) {
  // A very low rate keeps the buffers small: 30 s of music is 6000 samples, half a second is 100.
  constexpr int kRate = 200;
  engine::AudioClip::Create(name, std::vector<int16_t>(static_cast<size_t>(seconds * kRate), 0), 1, kRate);
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetRuntime();
    engine::AudioClip::Clear();
    for (const char* name : {"button_click", "level_complete", "level_fail", "grab_eat", "male_scream", "attack",
                             "water_splash", "hit_1", "hit_2", "hit_3", "sheep", "deer", "chicken", "shotgun", "star",
                             "birds_flew", "projectile_attack", "projectile", "fire_attack", "swim"})
      MakeClip(name, 0.5f);
    // Several tests count on these lengths. The scream is still sounding after 0.5 s and over
    // after 1.1 s, and the sound_on chime has ended after a run of 0.5 s.
    MakeClip("scream", 1.0f);
    MakeClip("sound_on", 0.25f);
    MakeClip("run_loop", 0.8f);
    MakeClip("low_health", 1.0f);
    MakeClip("menu_music", 30.0f);
    MakeClip("gameplay_music", 30.0f);
    // The start scene holds the managers, as in the game; the test then stands in the menu scene.
    engine::SceneManager::Register(0, "Start", [] {
      engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
      content::BuildSoundManager();
    });
    for (int i = 1; i <= 3; ++i) engine::SceneManager::Register(i, "Scene" + std::to_string(i), [] {});
    // The clip starts that Started reads are debug lines. The level and the capture are set before
    // the first scene loads, so the sounds of waking are recorded too.
    engine::Log::SetLevel(engine::LogLevel::Debug);
    engine::Log::StartCapture();
    engine::SceneManager::LoadNow(0);
    // No frame has run when a test body begins, so the chime from waking still occupies the
    // effects source. Tests that need that source free run 0.5 s first.
    engine::SceneManager::LoadNow(1);
    gm = GameManager::Existing();
    sm = SoundManager::Existing();
    // A fatal failure in SetUp makes the test framework skip the test body, so the bodies can use
    // both pointers unchecked.
    ASSERT_TRUE(gm);
    ASSERT_TRUE(sm);
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Engine::Reset();
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) engine::Engine::Get().Frame(kDt);
  }
  // Clips the backend started since the last call, in order.
  std::vector<std::string> Started() {
    // The position in the log is kept between calls, so each line is reported once. Tests also
    // call this and ignore the result, just to drop what has started so far.
    std::vector<std::string> out;
    const auto& lines = engine::Log::Captured();
    for (; seen < lines.size(); ++seen) {
      const std::string& t = lines[seen].text;
      if (t.rfind("audio: frame", 0) != 0) continue;
      auto at = t.find(" start ");
      if (at == std::string::npos) continue;
      // 7 is the length of " start ". The name runs to the next space, so a clip whose name
      // contains a space would be cut short.
      std::string name = t.substr(at + 7);
      out.push_back(name.substr(0, name.find(' ')));
    }
    return out;
  }
  // Goes through GameManager, so these tests also depend on its link to the sound manager.
  void Event(SoundState s) { gm->SetSoundState(s); }
  // The settings must be stored before SetSounds is called, because that call is what applies them
  // to the sources.
  void Switch(bool sound, bool music) {
    UserPrefs::isSound = sound;
    UserPrefs::isMusic = music;
    sm->SetSounds();
  }
  engine::AudioSource& effects() { return *sm->gamePlayEffectsSource; }
  engine::AudioSource& music() { return *sm->BackgroundSoundSource; }
  engine::AudioSource& run() { return *sm->runSoundSource; }
  engine::AudioSource& health() { return *sm->healthSoundSource; }

  // Built before SetUp and destroyed after TearDown. It puts UserPrefs back to its defaults, with
  // sound and music both on, which is the state the manager wakes in.
  testing::TempDataFolder data;
  GameManager* gm = nullptr;
  SoundManager* sm = nullptr;
  size_t seen = 0;
};

TEST_F(SoundManagerTest, WakingAppliesTheSettingsAndRegistersOnTheSeam) {
  EXPECT_EQ(SoundManagerLink::Get(), sm);
  // Waking applies the settings in this order, first the chime for sound, then the menu music.
  EXPECT_EQ(Started(), (std::vector<std::string>{"sound_on", "menu_music"}));
  EXPECT_TRUE(engine::Log::Contains("Sound play in setsounds outside"));
  EXPECT_FALSE(effects().mute());
  EXPECT_FALSE(music().mute());
  EXPECT_FALSE(effects().loop()) << "the effects source's own clip must end";
  engine::GameObject::Create("Second")->AddComponent<SoundManager>();
  // A single frame, enough for the extra copy to go without replacing the registered manager.
  Run(kDt);
  EXPECT_EQ(SoundManager::Existing(), sm) << "a later copy removes itself";
}

TEST_F(SoundManagerTest, MusicOffAndOnRestartsTheMenuMusicEvenDuringALevel) {
  // Moves the music away from its start; otherwise a time of zero after the switch would prove
  // nothing.
  Run(2.0f);
  Switch(true, false);
  EXPECT_TRUE(music().mute());
  EXPECT_TRUE(engine::Log::Contains("Sound play in setsounds music"));
  Switch(true, true);
  EXPECT_EQ(music().clip(), sm->menuBGSound);
  EXPECT_FALSE(music().mute());
  EXPECT_EQ(music().time(), 0.0f) << "from the beginning";

  sm->setGameLevelSounds(SoundState::GAMEPLAYSOUND);
  EXPECT_EQ(music().clip(), sm->gamePlayBGSound);
  EXPECT_TRUE(engine::Log::Contains("Sound Playing game"));
  Run(1.0f);
  Switch(true, false);
  Switch(true, true);
  EXPECT_EQ(music().clip(), sm->menuBGSound) << "the switch brings the menu music, not the level's";
  EXPECT_TRUE(music().isPlaying());

  // The field is changed without SetSounds, so the menu music from the last switch is still the
  // clip, and the request for level music must leave it there.
  UserPrefs::isMusic = false;
  sm->setGameLevelSounds(SoundState::GAMEPLAYSOUND);
  EXPECT_EQ(music().clip(), sm->menuBGSound) << "level music only with the music setting on";
}

TEST_F(SoundManagerTest, SoundOffMutesEffectsLoopsAndWarningButNotTheMusic) {
  // Both loops are started first, so that muting can be told apart from stopping.
  sm->playRunSound();
  sm->playHealthSound();
  Switch(false, true);
  for (engine::AudioSource* s : {&effects(), &run(), &health()}) EXPECT_TRUE(s->mute());
  EXPECT_FALSE(music().mute());
  EXPECT_TRUE(music().isPlaying());
  EXPECT_TRUE(run().isPlaying()) << "muted sources keep playing silently";
  Switch(true, true);
  for (engine::AudioSource* s : {&effects(), &run(), &health()}) EXPECT_FALSE(s->mute());

  // Unlike switching the sound off, this silences the music and both loops but leaves the effects
  // source audible.
  sm->muteMusicExceptEffectSource();
  EXPECT_TRUE(music().mute());
  EXPECT_TRUE(run().mute());
  EXPECT_TRUE(health().mute());
  EXPECT_FALSE(effects().mute());
}

TEST_F(SoundManagerTest, WaterTwicePlaysTheSwimSoundOnceAndWalkingResetsIt) {
  // Drops the two clips that started on waking, so that only the swim sound can appear below.
  Started();
  sm->playSwimSound();
  sm->playSwimSound();
  EXPECT_EQ(Started(), std::vector<std::string>{"swim"});
  // The swim sound is a one-shot on the run source, not that source's clip.
  EXPECT_EQ(run().oneShotCount(), 1);
  // Besides starting the loop, this lets the swim sound play again on the next entry into water.
  sm->playRunSound();
  EXPECT_EQ(run().clip(), sm->runSound);
  EXPECT_TRUE(run().isPlaying());
  sm->playSwimSound();
  EXPECT_EQ(Started(), (std::vector<std::string>{"run_loop", "swim"}));
  sm->stopRunSound();
  EXPECT_FALSE(run().isPlaying());
  // Stopping the run sound also ends a swim one-shot that is still sounding on that source.
  EXPECT_EQ(run().oneShotCount(), 0);
}

TEST_F(SoundManagerTest, TheWarningStartsOnceAndIsNotRestartedWhilePlaying) {
  Started();
  sm->playHealthSound();
  Run(0.5f);
  // No frame runs between this reading and the next, so the time can differ only if the second
  // call restarted the clip.
  const float t = health().time();
  sm->playHealthSound();
  EXPECT_EQ(health().time(), t);
  EXPECT_EQ(Started(), std::vector<std::string>{"low_health"});
  sm->stopHealthSound();
  EXPECT_FALSE(health().isPlaying());
}

// Going home from the pause menu leaves the level with no result screen to stop its loops.
TEST_F(SoundManagerTest, TheWarningAndTheRunLoopEndWithTheSceneThatStartedThem) {
  engine::SceneManager::LoadNow(2);
  sm->playHealthSound();
  sm->playRunSound();
  Run(0.5f);
  // The scene change is given frames to take place, and the build index is checked first so that
  // the sources are not judged in the old scene.
  engine::SceneManager::LoadScene(1);
  Run(0.5f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
  EXPECT_FALSE(health().isPlaying());
  EXPECT_FALSE(run().isPlaying());
  EXPECT_TRUE(music().isPlaying());
}

TEST_F(SoundManagerTest, AScreamNeedsTheEffectsSourceFree) {
  // The chime started on waking is the effects source's clip and is still playing, so this scream
  // is dropped, not queued.
  Event(SoundState::SCREAMSOUND);
  EXPECT_TRUE(Started() == (std::vector<std::string>{"sound_on", "menu_music"})) << "dropped under the sound-on chime";
  Run(0.5f);  // the chime is short
  Event(SoundState::GRABEATSOUND);
  Event(SoundState::SCREAMSOUND);
  EXPECT_EQ(Started(), (std::vector<std::string>{"grab_eat", "scream"})) << "one-shots do not hold a scream back";
  EXPECT_EQ(effects().clip(), sm->screamSound);
  // Half of the one-second scream is left, so the next one must be dropped. After another 0.6 s
  // the source is free again.
  Run(0.5f);
  Event(SoundState::SCREAMSOUND);
  Event(SoundState::HITSOUND);
  Event(SoundState::GRABEATSOUND);
  std::vector<std::string> started = Started();
  ASSERT_EQ(started.size(), 2u) << "the second scream is dropped; hit and grab never are";
  // Three hit clips exist and it does not matter which is chosen, so only the prefix is compared.
  EXPECT_EQ(started[0].rfind("hit_", 0), 0u);
  EXPECT_EQ(started[1], "grab_eat");
  Run(0.6f);
  Event(SoundState::SCREAMSOUND);
  EXPECT_EQ(Started(), std::vector<std::string>{"scream"}) << "heard again once the first has ended";
}

TEST_F(SoundManagerTest, ASwitchAfterAScreamPlaysTheEffectsSourcesOwnClipNotTheScream) {
  Run(0.5f);
  // A scream replaces the clip of the effects source. Switching sound on plays that source, so the
  // manager has to put sound_on back first or the scream would be heard again.
  Event(SoundState::SCREAMSOUND);
  Run(1.5f);
  Started();
  for (auto [sound, music] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
    Switch(sound, music);
    const std::vector<std::string> started = Started();
    EXPECT_EQ(std::count(started.begin(), started.end(), "scream"), 0) << sound << music;
    // With sound off no chime is expected. With music on as well the menu music may follow, so
    // only the first clip is compared.
    if (sound) {
      EXPECT_EQ(started.front(), "sound_on") << music;
    }
    // Lets the chime finish; the scream after the loop needs a free source.
    Run(0.5f);
  }
  Event(SoundState::SCREAMSOUND);
  EXPECT_EQ(Started(), std::vector<std::string>{"scream"}) << "a scream still takes the source over";
}

TEST_F(SoundManagerTest, EventsPlayTheirClips) {
  Run(0.5f);
  Started();
  // The scream and the hit sound are not in this table, since one depends on a free source and the
  // other picks among three clips; they are tested above.
  const struct {
    SoundState state;
    const char* clip;  // "" for none
  } cases[] = {
      {SoundState::BUTTONCLICKSOUND, "button_click"},
      {SoundState::MENUSOUND, ""},
      {SoundState::LEVELCOMPLETIONSOUND, "level_complete"},
      {SoundState::PLAYERATTACKSOUND, "attack"},
      {SoundState::PLAYERRUNSOUND, ""},
      {SoundState::WATERSPLASHSOUND, "water_splash"},
      {SoundState::GAMEPLAYSOUND, ""},
      {SoundState::LEVELFAIL, "level_fail"},
      {SoundState::GRABEATSOUND, "grab_eat"},
      {SoundState::BIRDFLEW, "birds_flew"},
      {SoundState::ProjectileAttack, "projectile_attack"},
      {SoundState::FireAttack, "fire_attack"},
      {SoundState::ProjectileAttackProjectile, "projectile"},
      {SoundState::NONE, ""},
  };
  // No frame runs between the events, so the one-shots overlap, and each must still start.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.state)));
    Event(c.state);
    std::vector<std::string> want;
    if (*c.clip) want.push_back(c.clip);
    EXPECT_EQ(Started(), want);
  }
  // isPlaying speaks of the source's own clip and ignores one-shots, which is why these sounds do
  // not block a scream.
  EXPECT_FALSE(effects().isPlaying()) << "all of them one-shots";

  // These events act on the sources directly; sound and music are muted and restored separately.
  Event(SoundState::MUTESOUND);
  EXPECT_TRUE(run().mute());
  Event(SoundState::UNMUTESOUND);
  EXPECT_FALSE(run().mute());
  Event(SoundState::MUTEMUSIC);
  EXPECT_TRUE(music().mute());
  Event(SoundState::UNMUTEMUSIC);
  EXPECT_FALSE(music().mute());
  sm->PlayStarSound();
  EXPECT_EQ(Started(), std::vector<std::string>{"star"});
}

TEST_F(SoundManagerTest, NPCVoicesSoundOnlyInTheSceneAtIndexThreeWithTheEffectsSourceFree) {
  Run(0.5f);
  Started();
  sm->playHumanSound(3);
  sm->playHumanSound(2);
  EXPECT_TRUE(Started().empty()) << "silent in the menu scene";
  engine::SceneManager::LoadNow(2);
  sm->playHumanSound(3);
  EXPECT_TRUE(Started().empty()) << "silent in the play scene";
  // Only now may the voices be heard: 3 gives the shotgun and 2 the male scream, while 1 has no
  // sound.
  engine::SceneManager::LoadNow(3);
  ASSERT_EQ(SoundManager::Existing(), sm) << "the manager survives scene loads";
  sm->playHumanSound(3);
  sm->playHumanSound(2);
  sm->playHumanSound(1);
  EXPECT_EQ(Started(), (std::vector<std::string>{"shotgun", "male_scream"}));
  // Takes over the effects source for one second, which must hold back human and animal voices
  // alike until the run of 1.1 s below.
  Event(SoundState::SCREAMSOUND);
  Started();
  sm->playHumanSound(3);
  sm->playHumanSound(2);
  sm->playAnimalSound(0);
  EXPECT_TRUE(Started().empty()) << "held back while the scream plays";
  Run(1.1f);
  // Animals 0, 1 and 2 have a voice; 3 is passed to show that an id without one is ignored.
  for (int id : {0, 1, 2, 3}) sm->playAnimalSound(id);
  EXPECT_EQ(Started(), (std::vector<std::string>{"sheep", "deer", "chicken"}));
}

TEST_F(SoundManagerTest, HitSoundAnswersOnlyCollisionsWithThePlayer) {
  Run(0.5f);
  Started();
  auto* hit = engine::GameObject::Create("Ragdoll")->AddComponent<HitSound>();
  engine::GameObject* croc = engine::GameObject::Create("PlayerCrocodile");
  engine::GameObject* rock = engine::GameObject::Create("Rock");
  croc->setTag("Player");
  // The collision is made by hand and passed to the handler, so no physics step is needed. Its
  // gameObject is the other party, not the ragdoll.
  engine::Collision c;
  c.gameObject = rock;
  hit->OnCollisionEnter(c);
  EXPECT_TRUE(Started().empty());
  c.gameObject = croc;
  // Three contacts with no time between them must give three sounds, so there is no waiting time
  // between hits.
  for (int i = 0; i < 3; ++i) hit->OnCollisionEnter(c);
  std::vector<std::string> started = Started();
  ASSERT_EQ(started.size(), 3u);
  for (const auto& s : started) EXPECT_EQ(s.rfind("hit_", 0), 0u) << s;
}

}  // namespace
}  // namespace game

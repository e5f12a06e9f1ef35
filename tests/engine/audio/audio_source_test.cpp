// Audio sources keep exact playing state against clip lengths, in real time.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"

using namespace engine;

namespace {

// At this step the one-second clip lasts 60 frames and the half-second clip 30, which is where the
// frame counts below come from.
constexpr float kDt = 1.0f / 60.0f;

// Each test gets one source with the one-second clip set and not yet playing. Sound moves on only
// when Frames() runs the engine, so the tests are exact and need no waiting.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    AudioClip::Clear();
    // Pause, volume and time scale are global, and a test that failed halfway may have left them
    // changed.
    AudioListener::setPause(false);
    AudioListener::setVolume(1.0f);
    Time::setTimeScale(1.0f);
    // These clips have a length and no samples, which is enough for timing.
    second = AudioClip::Register("scream", 1.0f);
    half = AudioClip::Register("grab", 0.5f);
    go = GameObject::Create("Sounds");
    // The source wakes up before it has a clip, so its playOnAwake has nothing to start.
    source = go->AddComponent<AudioSource>();
    source->setClip(second);
  }
  void TearDown() override {
    Time::setTimeScale(1.0f);
    AudioListener::setPause(false);
    Engine::Reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(kDt);
  }
  AudioClipPtr second, half;
  GameObject* go = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayingEndsWhenTheClipsLengthHasElapsed) {
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // One frame short of the clip's end, so this and the next frame pin the end to an exact frame.
  Frames(59);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 59 * kDt, 1e-5);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  // The time goes back to 0 at the end and does not stay at the clip's length.
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndNeverCountAsPlaying) {
  source->PlayOneShot(half);
  source->PlayOneShot(second, 0.5f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotCount(), 2);
  // Half a second ends the short one-shot and leaves the long one with 30 frames.
  Frames(30);
  EXPECT_EQ(source->oneShotCount(), 1);
  // A full play starts next to the one-shot; the one-shot leaves the clip alone.
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->clip(), second);
  // The long one-shot is now over after 60 frames, while the full play, started 30 frames later,
  // is only halfway.
  Frames(30);
  EXPECT_EQ(source->oneShotCount(), 0);
  EXPECT_TRUE(source->isPlaying());
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingAndWrapsItsTime) {
  source->setLoop(true);
  source->Play();
  // 150 frames are 2.5 s: two full passes and half of a third, so the time reads 0.5.
  Frames(150);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-4);
  source->setLoop(false);  // ends at the end of this pass
  // The current pass has 30 frames left. Turning the loop off neither cuts it short nor adds
  // another pass.
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeButHoldsWhileTheListenerIsPaused) {
  auto* menu = GameObject::Create("Menu")->AddComponent<AudioSource>();
  menu->setClip(second);
  menu->ignoreListenerPause = true;
  source->Play();
  menu->Play();
  // Stops game time; the source must still reach 0.5 s in the next 30 frames.
  Time::setTimeScale(0.0f);
  Frames(30);
  EXPECT_NEAR(source->time(), 0.5f, 1e-4);
  AudioListener::setPause(true);
  // The source stays at 0.5 s for this whole second, while the menu's source runs through its
  // remaining half and ends.
  Frames(60);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.5f, 1e-4);
  EXPECT_FALSE(menu->isPlaying());  // ran on and ended
  AudioListener::setPause(false);
  // The source goes on from where it was held and uses up its last half second.
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, MuteKeepsPlayingSilently) {
  source->setMute(true);
  source->Play();
  // Muted frames count like others: 30 muted, then 29 and 1 audible, make up the 60 of the clip.
  Frames(30);
  EXPECT_TRUE(source->isPlaying());
  source->setMute(false);
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndOneShotsUntilUnpaused) {
  source->Play();
  source->PlayOneShot(half);
  Frames(15);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Two seconds, longer than either sound, so anything that ran on during the pause would have
  // ended.
  Frames(120);
  EXPECT_NEAR(source->time(), 0.25f, 1e-4);
  EXPECT_EQ(source->oneShotCount(), 1);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  // 15 frames before the pause and 15 after it complete the half-second one-shot. The clip needs
  // 30 more.
  Frames(15);
  EXPECT_EQ(source->oneShotCount(), 0);
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndAnotherClipStopsTheOld) {
  source->Play();
  Frames(45);
  source->Play();
  // 90 frames have passed since the first Play, so without the restart the clip would be over by
  // now.
  Frames(45);
  EXPECT_TRUE(source->isPlaying());  // 0.75 s into the restarted clip
  // Setting a different clip stops the playing one and does not start the new one.
  source->setClip(half);
  EXPECT_FALSE(source->isPlaying());
  source->setClip(half);  // the same clip changes nothing
  source->Play();
  source->setClip(half);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, PitchChangesTheRate) {
  source->setPitch(2.0f);
  source->Play();
  // At double rate the one-second clip takes 30 frames, so 29 leave it still playing.
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsEverythingAndEnablingPlaysOnAwake) {
  source->Play();
  source->PlayOneShot(half);
  // Deactivating the object ends the clip and drops the one-shots; they are not kept for later.
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotCount(), 0);
  go->SetActive(true);  // playOnAwake
  EXPECT_TRUE(source->isPlaying());
  // Disabling just the component stops the sound too, and enabling it again starts the clip only
  // if playOnAwake is set.
  source->setEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->playOnAwake = false;
  source->setEnabled(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ACliplessSourceDoesNothing) {
  source->setClip(nullptr);
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotCount(), 0);
  // Runs a few frames to show that updating a source without a clip also works.
  Frames(5);
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheStage) {
  source->Play();
  Destroy(go);
  // Gives the destruction time to take effect; after it the audio system must no longer count the
  // source.
  Frames(2);
  EXPECT_EQ(AudioSystem::Get().count(), 0u);
}

}  // namespace

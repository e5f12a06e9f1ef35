// The intro movie of the start scene, headless: the file name, the probe and its log line, a
// missing or broken file, and the menu scene taking over on a fixed frame either way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/services/video.h"
#include "game/fx/PlayMovie.h"
#include "tests/support/fresh_runtime.h"

namespace game {
namespace {

// The name is searched for ".mp4" anywhere, not just at its end, which is why "clip.mp4.old" is
// left as it is. The search minds upper and lower case, so "clip.MP4" gets a second ending.
TEST(PlayMovieName, Mp4IsAppendedOnlyWhenMissing) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {{"IntroMovieHartwick", "IntroMovieHartwick.mp4"},
               {"IntroMovieHartwick.mp4", "IntroMovieHartwick.mp4"},
               {"clip.mp4.old", "clip.mp4.old"},
               {"clip.MP4", "clip.MP4.mp4"}};
  for (const auto& c : cases) EXPECT_EQ(PlayMovie::MovieFile(c.name), c.file) << c.name;
}

class IntroMovie : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetRuntime();
    // The scene is built when it is loaded, not here, so fileName is read at that moment. A test
    // may change the name after SetUp as long as it does so before FrameOfMenu.
    engine::SceneManager::Register(0, "Start", [this] {
      auto* movie = engine::GameObject::Create("IntroMovie")->AddComponent<PlayMovie>();
      movie->FileName = fileName;
      splash = engine::GameObject::Create("FakeSplash");
      splash->SetActive(false);
      movie->FakeSplash = splash;
    });
    engine::SceneManager::Register(1, "Plugins", [] { engine::GameObject::Create("MenuScene"); });
    engine::Log::StartCapture();
  }
  void TearDown() override {
    engine::Log::StopCapture();
    engine::Video::SetMediaFolder({});
    engine::Engine::Reset();
  }
  // The frame on which the menu scene became active.
  int64_t FrameOfMenu() {
    // Loads the intro scene, then steps up to ten frames until the scene with build index 1 is
    // active. The result is the engine's own frame counter, or -1 if the menu did not arrive in
    // that time.
    engine::SceneManager::LoadNow(0);
    for (int i = 0; i < 10; ++i) {
      engine::Engine::Get().Frame(1.0f / 60);
      if (engine::SceneManager::GetActiveScene().buildIndex == 1) return engine::Time::frameCount();
    }
    return -1;
  }
  int VideoLines() const {
    int n = 0;
    // Searching backwards from position 0 can only match at the start, so this adds one for each
    // line that begins with "Video ".
    for (const auto& l : engine::Log::Captured()) n += l.text.rfind("Video ", 0) == 0;
    return n;
  }

  std::string fileName = "IntroMovieHartwick";
  engine::GameObject* splash = nullptr;
};

#ifdef CROC_MEDIA_DIR
TEST_F(IntroMovie, TheGeneratedMovieIsProbedAndTheMenuFollowsOnAFixedFrame) {
  engine::Video::SetMediaFolder(CROC_MEDIA_DIR);
  const int64_t frame = FrameOfMenu();
  EXPECT_EQ(frame, 2) << "held while the movie plays, let go when it returns";
  ASSERT_EQ(VideoLines(), 1);
  EXPECT_TRUE(engine::Log::Contains("IntroMovieHartwick.mp4: 3.96 s, 960x540, 1 video and 0 audio streams"))
      << "named, with its length: a hundred frames at 25 a second";
  // Two frames of a sixtieth make about 0.033 s; had the movie's length counted as game time, this
  // would be near four seconds.
  EXPECT_EQ(engine::Time::time(), static_cast<float>(frame) / 60) << "the movie took no game time";
}
#endif

TEST_F(IntroMovie, AMissingOrBrokenMovieLogsOneLineAndTheGameGoesOn) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / ("croc_media_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The stream is a temporary, so the file is written and closed by the end of this statement,
  // before anything tries to open it.
  std::ofstream(folder / "Broken.mp4") << "not a movie at all";
  engine::Video::SetMediaFolder(folder.string());
  for (const char* name : {"Missing", "Broken"}) {
    SCOPED_TRACE(name);
    testing_support::ResetRuntime();
    // Each round needs its scenes registered again after the reset and a new log capture, since
    // exactly one video line is expected per file name.
    SetUp();
    engine::Video::SetMediaFolder(folder.string());
    fileName = name;
    EXPECT_EQ(FrameOfMenu(), 2);
    EXPECT_EQ(VideoLines(), 1);
    EXPECT_TRUE(engine::Log::Contains("cannot play"));
    engine::Log::StopCapture();
  }
  std::filesystem::remove_all(folder);
}

TEST_F(IntroMovie, TheSplashShowsAndTheMovieRemovesItselfWhenTheMenuIsSlow) {
  // Without a menu scene to take over, the intro scene stays and the splash covers the gap.
  engine::SceneManager::Clear();
  // Only scene 0 is registered again, so there is no index 1 for the movie to hand over to.
  engine::SceneManager::Register(0, "Start", [this] {
    auto* movie = engine::GameObject::Create("IntroMovie")->AddComponent<PlayMovie>();
    movie->FileName = "Missing";
    splash = engine::GameObject::Create("FakeSplash");
    splash->SetActive(false);
    movie->FakeSplash = splash;
  });
  engine::SceneManager::LoadNow(0);
  // Four frames go past the second one, on which the menu takes over in the other tests. The intro
  // scene is still loaded, so the raw splash pointer remains valid.
  for (int i = 0; i < 4; ++i) engine::Engine::Get().Frame(1.0f / 60);
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_EQ(engine::GameObject::Find("IntroMovie"), nullptr);
}

}  // namespace
}  // namespace game

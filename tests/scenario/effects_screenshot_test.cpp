// The particle effects drawn in a window on the coast: the blood splat of a grab, the splash of
// the crocodile resting in water and the fire attack, each placed in front of the crocodile and
// shot a moment after it starts. Runs under Xvfb (its own CTest entry); skipped when no window
// opens. The pictures stay in the data folder when CROC_KEEP_SHOTS is set, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "content/content.h"
#include "content/settings.h"
#include "content/hud/hunt_content.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/desktop.h"
#include "engine/services/device.h"
#include "game/core/ProfileStore.h"
#include "game/core/UserPrefs.h"
#include "game/ui/LevelStart.h"
#include "tests/support/png_picture.h"

using namespace engine;

namespace {

using testing_support::Picture;

class EffectsScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::filesystem::temp_directory_path() / ("croc_fx_shot_" + std::to_string(getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(data);
    Device::SetPersistentDataPath(data.string());
    game::ProfileStore::ResetInstance();  // else the profile of the previous test, kept for its folder
    game::UserPrefs::ResetToDefaults();
    if (!desktop.Open({1280, 720, false})) {
      if (std::getenv("CROC_REQUIRE_DISPLAY")) FAIL() << "the window did not open";
      GTEST_SKIP() << "no display to open a window on";
    }
    content::RegisterAll();
    content::ApplySettings(R"({"ads": {"appOpen": false}})");  // no app-open ad over the pictures
    SceneManager::LoadNow(0);
    Frames(120);
    game::StartLevel(1, 4);
    for (int i = 0; i < 600 && SceneManager::GetActiveScene().buildIndex != 2; ++i) Frames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().buildIndex, 2);
    Frames(30);
    croc = GameObject::FindWithTag("Player");
    ASSERT_TRUE(croc);
  }
  void TearDown() override {
    desktop.Close();
    Engine::Reset();
    if (!std::getenv("CROC_KEEP_SHOTS")) std::filesystem::remove_all(data);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      desktop.PumpEvents();
      Engine::Get().Frame(1.0f / 60.0f);
      desktop.RenderFrame();
    }
  }
  Picture Shot(const std::string& name) {
    std::string file = (data / (name + ".png")).string();
    EXPECT_TRUE(desktop.Screenshot(file));
    return Picture::Load(file);
  }
  // The screen box around a world point, `half` pixels each way.
  static Rect Around(const Vector3& world, float half) {
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x - half, s.y - half, 2 * half, 2 * half};
  }
  // Where an effect placed on the ground in front of the crocodile shows.
  Vector3 InFront(float metres) const {
    Vector3 f = croc->transform().forward();
    f.y = 0;
    return croc->transform().position() + glm::normalize(f) * metres;
  }
  // How many pixels in `r` became brighter by at least `by` (0..1, mean of RGB).
  static int BrighterPixels(const Picture& before, const Picture& after, const Rect& r, float by) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(after.h, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(after.w, int(r.x + r.width)); ++x) {
        Vector3 a = after.At(x, y), b = before.At(x, y);
        if ((a.x + a.y + a.z) - (b.x + b.y + b.z) > 3 * by) ++n;
      }
    return n;
  }
  // How many pixels in `r` are close to `colour` (RGB 0..1) now and were not before.
  static int NewPixels(const Picture& before, const Picture& after, const Rect& r, Vector3 colour, float near) {
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(after.h, int(r.y + r.height)); ++y)
      for (int x = std::max(0, int(r.x)); x < std::min(after.w, int(r.x + r.width)); ++x)
        if (glm::length(after.At(x, y) - colour) < near && glm::length(before.At(x, y) - colour) >= near) ++n;
    return n;
  }

  std::filesystem::path data;
  Desktop desktop;
  GameObject* croc = nullptr;
};

TEST_F(EffectsScreenshot, TheBloodSplatIsASprayOfRedParticles) {
  const Vector3 at = InFront(4.0f);
  Picture before = Shot("before_blood");
  GameObject* splat = Instantiate(Resources::Load(content::hud::kBloodSplat), at, Quaternion(1, 0, 0, 0));
  Frames(12);
  ASSERT_GT(splat->GetComponentInChildren<ParticleSystem>()->particleCount(), 0);
  Picture after = Shot("blood_splat");
  EXPECT_GT(NewPixels(before, after, Around(at, 120), {0.75f, 0.05f, 0.05f}, 0.35f), 200);
}

TEST_F(EffectsScreenshot, TheFireAttackIsABlazeOfFlames) {
  const Vector3 at = InFront(6.0f);
  Picture before = Shot("before_fire");
  Instantiate(Resources::Load(content::hud::kFireAttack), at, Quaternion(1, 0, 0, 0));
  Frames(30);
  Picture after = Shot("fire_attack");
  EXPECT_GT(NewPixels(before, after, Around(at + Vector3(0, 1.5f, 0), 200), {1.0f, 0.6f, 0.1f}, 0.35f), 500);
}

TEST_F(EffectsScreenshot, TheCrocodileRestingInWaterSplashes) {
  Transform* splash = croc->transform().Find("WaterSplash");
  ASSERT_TRUE(splash);
  Vector3 sea = croc->transform().position();
  sea.z = -80.0f;  // well past the shore line, in open water
  croc->transform().setPosition(sea);
  Frames(5);
  Picture before = Shot("before_splash");
  for (int i = 0; i < 120 && !splash->gameObject().activeSelf(); ++i) Frames(1);
  ASSERT_TRUE(splash->gameObject().activeSelf()) << "resting in water shows the splash";
  Frames(20);
  Picture after = Shot("water_splash");
  EXPECT_GT(BrighterPixels(before, after, Around(croc->transform().position(), 200), 0.08f), 150) << "white spray";
}

}  // namespace

// Renderer visibility from the cameras' frustums and per-layer cull distances, headless.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/worker_pool.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/visibility_system.h"

using namespace engine;

namespace {

// Each test builds a small scene, runs frames and compares what renderers report with what the
// cameras can see. The fixture clears the engine and makes one camera; Renderer adds a mesh with a
// probe that counts callbacks, and Step runs the frames in which visibility is worked out. Changes
// to the scene therefore show in the callbacks only after a Step, while isVisible can also be
// asked between frames. The last test stands apart from the fixture: it replays one seeded scene
// with different worker counts and compares the logs of callbacks.
class VisibilityProbe : public Component {
 public:
  int becameVisible = 0, becameInvisible = 0;
  void OnBecameVisible() override { ++becameVisible; }
  void OnBecameInvisible() override { ++becameInvisible; }
};

class VisibilityTest : public ::testing::Test {
 protected:
  // The screen size sets the aspect of 16:9 that the expected edges rest on: at 10 m the half
  // height is 5.77 m, and 5.77 * 1280 / 720 gives the half width of 10.26 m. Another size would
  // move the left and right edges in the cases below.
  void SetUp() override {
    Engine::Reset();
    Screen::SetSize(1280, 720);
    camObject = GameObject::Create("Main Camera");
    camObject->setTag("MainCamera");
    cam = camObject->AddComponent<Camera>();  // at the origin looking along +Z
  }
  void TearDown() override { Engine::Reset(); }

  // The probe is added even when the caller does not ask for it, and its callbacks are what put
  // the renderer in the visibility pass. A test that needs a renderer without listeners has to
  // build its object by hand. The engine owns what is returned, so the pointers end with the next
  // Engine::Reset.
  MeshRenderer* Renderer(Vector3 pos, int layer = 0, VisibilityProbe** probe = nullptr) {
    GameObject* go = GameObject::Create("thing");
    go->setLayer(layer);
    go->transform().setPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    auto* p = go->AddComponent<VisibilityProbe>();
    if (probe) *probe = p;
    return r;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Engine::Get().Frame(1.0f / 60.0f);
  }

  GameObject* camObject = nullptr;
  Camera* cam = nullptr;
};

TEST_F(VisibilityTest, FrustumDecidesWhatIsSeen) {
  struct Case {
    const char* what;
    Vector3 pos;
    bool visible;
    // Edge length of the cube, so the default box reaches 0.5 m from its centre on every side.
    float size = 1.0f;
  };
  // The straddling box spans x from 10.3 to 11.3. At its centre's depth the edge is at 10.26 m,
  // still short of it, but at its far face, z = 10.5, the edge is at about 10.78 m and the box
  // reaches in. At the near plane the 0.1 m cube ends at z = 0.2 and is not seen, while the 0.4 m
  // cube reaches z = 0.35 and is.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, true},
      {"behind", {0, 0, -10}, false},
      {"just inside the left edge", {-9.0f, 0, 10}, true},   // half width at 10 m: 10.26 m
      {"far outside the left edge", {-20.0f, 0, 10}, false},
      {"above the top edge", {0, 7.0f, 10}, false},          // half height at 10 m: 5.77 m
      {"past the far plane", {0, 0, 1001}, false},
      {"between the eye and the near plane", {0, 0, 0.15f}, false, 0.1f},
      {"reaching past the near plane", {0, 0, 0.15f}, true, 0.4f},
      // Its centre is outside but its box reaches in.
      {"box straddling the right edge", {10.8f, 0, 10}, true},
  };
  std::vector<MeshRenderer*> rs;
  for (const Case& c : cases) {
    rs.push_back(Renderer(c.pos));
    rs.back()->size = Vector3(c.size);
  }
  Step();
  for (size_t i = 0; i < rs.size(); ++i) EXPECT_EQ(rs[i]->isVisible(), cases[i].visible) << cases[i].what;
}

TEST_F(VisibilityTest, LayerCullDistancesCutLayersShort) {
  // The array is indexed by layer. Layer 0 keeps its default entry, which must not shorten the
  // view: its case at 500 m is still seen.
  cam->layerCullDistances[8] = 70.0f;
  cam->layerCullDistances[10] = 90.0f;
  struct Case {
    int layer;
    float z;
    bool visible;
  };
  // The distance is measured to the box, not its centre: 70.4 - 0.5 = 69.9 m is inside the 70 m of
  // layer 8, while 80 - 0.5 = 79.5 m is beyond it yet inside the 90 m of layer 10.
  const Case cases[] = {
      {0, 80, true},  {8, 60, true},   {8, 80, false}, {10, 80, true},
      {10, 95, false}, {8, 500, false}, {0, 500, true},
      {8, 70.4f, true},  // the box's near face is within 70 m
  };
  std::vector<MeshRenderer*> rs;
  for (const Case& c : cases) rs.push_back(Renderer({0, 0, c.z}, c.layer));
  Step();
  for (size_t i = 0; i < rs.size(); ++i)
    EXPECT_EQ(rs[i]->isVisible(), cases[i].visible) << "layer " << cases[i].layer << " at " << cases[i].z;
}

TEST_F(VisibilityTest, CullDistanceIsAlongTheViewAxisUnlessSpherical) {
  cam->layerCullDistances[8] = 70.0f;
  // 65 m ahead and 40 m to the side: 76 m away, but within 70 m along the view axis.
  MeshRenderer* r = Renderer({40, 0, 65}, 8);
  Step();
  EXPECT_TRUE(r->isVisible());
  // Only the way of measuring changes here. The straight distance is sqrt(40 * 40 + 65 * 65),
  // about 76.3 m, and the unit cube's half diagonal of 0.87 m cannot bring that under 70. The side
  // offset of 40 m is well inside the half width of about 66.7 m at that depth, so the frustum
  // does not decide the result.
  cam->layerCullSpherical = true;
  Step();
  EXPECT_FALSE(r->isVisible());
}

TEST_F(VisibilityTest, CallbacksComeOncePerChange) {
  VisibilityProbe* probe = nullptr;
  MeshRenderer* r = Renderer({0, 0, -10}, 0, &probe);
  Step(3);
  EXPECT_EQ(probe->becameVisible, 0);
  EXPECT_EQ(probe->becameInvisible, 0) << "never seen, so never hidden";

  r->transform().setPosition({0, 0, 10});
  // Several frames in the same state show that the callback marks the change and is not repeated
  // for every frame the renderer stays in view.
  Step(5);
  EXPECT_EQ(probe->becameVisible, 1);
  EXPECT_EQ(probe->becameInvisible, 0);

  camObject->transform().setEulerAngles({0, 180, 0});  // turn away
  Step(5);
  EXPECT_EQ(probe->becameVisible, 1);
  EXPECT_EQ(probe->becameInvisible, 1);
  EXPECT_FALSE(r->isVisible());

  camObject->transform().setEulerAngles({0, 0, 0});
  Step();
  EXPECT_EQ(probe->becameVisible, 2);
}

TEST_F(VisibilityTest, SeenByAnyEnabledCamera) {
  VisibilityProbe* probe = nullptr;
  MeshRenderer* r = Renderer({0, 0, -10}, 0, &probe);
  GameObject* second = GameObject::Create("rear camera");
  second->transform().setEulerAngles({0, 180, 0});
  auto* rear = second->AddComponent<Camera>();
  Step();
  EXPECT_TRUE(r->isVisible());
  // The rear camera was the only one seeing the renderer, as the main camera looks the other way,
  // so switching it off counts as one change to invisible.
  rear->setEnabled(false);
  Step();
  EXPECT_FALSE(r->isVisible());
  EXPECT_EQ(probe->becameInvisible, 1);
  // A camera that does not draw the renderer's layer does not see it either.
  rear->setEnabled(true);
  // Clears bit 0 and keeps the others, so this camera draws every layer except the renderer's own.
  rear->cullingMask = ~(1 << 0);
  Step();
  EXPECT_FALSE(r->isVisible());
}

TEST_F(VisibilityTest, DisabledRenderersAndHiddenObjectsAreNotVisible) {
  VisibilityProbe* probe = nullptr;
  MeshRenderer* r = Renderer({0, 0, 10}, 0, &probe);
  Step();
  ASSERT_TRUE(r->isVisible());

  // Only the renderer is switched off. The probe on the same object stays enabled, which is why it
  // still hears that the renderer went out of sight.
  r->setEnabled(false);
  Step();
  EXPECT_FALSE(r->isVisible());
  EXPECT_EQ(probe->becameInvisible, 1);
  r->setEnabled(true);
  Step();
  EXPECT_EQ(probe->becameVisible, 2);

  // A hidden object's components are inactive and hear nothing; shown again, it is seen anew.
  r->gameObject().SetActive(false);
  Step();
  EXPECT_FALSE(r->isVisible());
  // Still the one call from disabling the renderer; hiding the whole object adds none because the
  // probe went inactive with it.
  EXPECT_EQ(probe->becameInvisible, 1);
  r->gameObject().SetActive(true);
  Step();
  EXPECT_TRUE(r->isVisible());
  // Seen three times: at the start, after the renderer was enabled again, and after the object was
  // shown again.
  EXPECT_EQ(probe->becameVisible, 3);
}

TEST_F(VisibilityTest, OnlyEnabledComponentsHearTheCallbacks) {
  VisibilityProbe* probe = nullptr;
  Renderer({0, 0, 10}, 0, &probe);
  probe->setEnabled(false);
  Step();
  EXPECT_EQ(probe->becameVisible, 0);
}

TEST_F(VisibilityTest, ACallbackMayChangeTheSceneSafely) {
  class Spawner : public Component {
   public:
    void OnBecameVisible() override {
      // New renderers and a destroyed neighbour during the pass are picked up next pass.
      GameObject* more = GameObject::Create("spawned");
      more->transform().setPosition({0, 0, 12});
      spawned = more->AddComponent<MeshRenderer>();
      // The victim stands at z = 11, in view as well, so a renderer the same pass has to deal with
      // is destroyed from inside a callback.
      if (victim) Destroy(&victim->gameObject());
    }
    MeshRenderer* spawned = nullptr;
    MeshRenderer* victim = nullptr;
  };
  MeshRenderer* r = Renderer({0, 0, 10});
  MeshRenderer* victim = Renderer({0, 0, 11});
  auto* spawner = r->gameObject().AddComponent<Spawner>();
  spawner->victim = victim;
  Step();
  ASSERT_NE(spawner->spawned, nullptr);
  // The spawned object has no callback component, so it answers on request, and it says no until a
  // pass has run since it was made.
  EXPECT_FALSE(spawner->spawned->isVisible());
  // The first renderer stays in view, so its callback does not run again. A second run would
  // replace the spawned pointer and use the victim pointer after its object was destroyed.
  Step();
  EXPECT_TRUE(spawner->spawned->isVisible());
}

// A renderer whose object has no visibility callbacks is left out of the pass; asked, it answers
// from where it is against the cameras as the last pass saw them.
TEST_F(VisibilityTest, RenderersNobodyListensToAnswerWhenAsked) {
  // Built without the fixture's Renderer helper, whose probe would make this a renderer with a
  // listener.
  GameObject* go = GameObject::Create("prop");
  go->transform().setPosition({0, 0, 10});
  MeshRenderer* r = go->AddComponent<MeshRenderer>();
  EXPECT_FALSE(r->isVisible()) << "no pass since it was made";
  Step();
  EXPECT_TRUE(r->isVisible());
  camObject->transform().setEulerAngles({0, 180, 0});
  EXPECT_TRUE(r->isVisible()) << "the camera turned after the pass";
  Step();
  EXPECT_FALSE(r->isVisible());
  // No Step follows the move. The renderer's own position is read when asked, while the camera's
  // view stays the one from the last pass.
  r->transform().setPosition({0, 0, -10});
  EXPECT_TRUE(r->isVisible()) << "moved behind the camera, which now looks that way";
  DestroyImmediate(camObject);
  EXPECT_TRUE(r->isVisible()) << "the pass kept the view of a camera since destroyed";
  r->setEnabled(false);
  EXPECT_FALSE(r->isVisible());
  // This pass runs with no camera left and replaces the kept view with none, so enabling the
  // renderer again does not bring it back into sight.
  Step();
  r->setEnabled(true);
  EXPECT_FALSE(r->isVisible()) << "no camera at the last pass";
}

// Overriding either callback puts the renderer in the pass.
TEST_F(VisibilityTest, AHideOnlyListenerIsTold) {
  class HideProbe : public Component {
   public:
    int hidden = 0;
    void OnBecameInvisible() override { ++hidden; }
  };
  GameObject* go = GameObject::Create("watched");
  go->transform().setPosition({0, 0, 10});
  go->AddComponent<MeshRenderer>();
  auto* probe = go->AddComponent<HideProbe>();
  // The renderer has to be seen first, since one that was never visible gets no call for being
  // hidden.
  Step();
  camObject->transform().setEulerAngles({0, 180, 0});
  Step();
  EXPECT_EQ(probe->hidden, 1);
}

TEST_F(VisibilityTest, BoundsFollowShapeAndTransform) {
  MeshRenderer* r = Renderer({5, 0, 0});
  r->shape = MeshShape::Capsule;
  r->radius = 0.5f;
  r->height = 4.0f;
  r->transform().setEulerAngles({0, 0, 90});  // lying along X
  r->transform().setLocalScale({2, 2, 2});
  Bounds b = r->bounds();
  // The height counts the whole capsule: half of 4 is 2, doubled by the scale to 4 along X after
  // the quarter turn. Across it the radius of 0.5 doubles to 1.
  EXPECT_NEAR(b.extents.x, 4.0f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.center.x, 5.0f, 1e-4f);

  HeightField field;
  field.columns = 3;
  field.rows = 2;
  field.cellSize = 2.0f;
  // Six heights for 3 columns by 2 rows. The samples are corners of cells, so the field spans (3 -
  // 1) * 2 = 4 along X and (2 - 1) * 2 = 2 along Z from its origin, and its lowest and highest
  // samples, -1 and 3, give the Y range.
  field.heights = {0, 1, 2, -1, 0, 3};
  r->transform().setEulerAngles({0, 0, 0});
  r->transform().setLocalScale({1, 1, 1});
  r->shape = MeshShape::HeightField;
  r->SetHeightField(field);
  Bounds lb = r->localBounds();
  EXPECT_EQ(lb.min(), Vector3(0, -1, 0));
  EXPECT_EQ(lb.max(), Vector3(4, 3, 2));
}

TEST_F(VisibilityTest, MainCameraIsTheFirstEnabledTaggedOne) {
  EXPECT_EQ(Camera::main(), cam);
  cam->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* other = GameObject::Create("other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is not the main camera";
  other->setTag("MainCamera");
  // The first camera is still disabled, so the newly tagged one is the first that qualifies. No
  // frame runs in this test: the lookup follows tags and enabled flags at once.
  EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
}

TEST_F(VisibilityTest, ScreenPointsFollowTheAxisConventions) {
  camObject->transform().setPosition({1, 2, 3});
  camObject->transform().setEulerAngles({20, 30, 0});
  // Right of and above the view axis lands right of and above the screen centre.
  Vector3 ahead = camObject->transform().position() + camObject->transform().forward() * 10.0f;
  Vector3 p = cam->WorldToScreenPoint(ahead + camObject->transform().right() + camObject->transform().up());
  EXPECT_GT(p.x, 640.0f);
  EXPECT_GT(p.y, 360.0f);
  // The offsets to the right and up are perpendicular to the view axis, so z stays the depth of 10
  // m along that axis and not the longer distance to the point.
  EXPECT_NEAR(p.z, 10.0f, 1e-3f);

  // A ray through a screen point passes through the world point that projects there.
  Vector3 target{4, -1, 20};
  Vector3 s = cam->WorldToScreenPoint(target);
  Camera::Ray ray = cam->ScreenPointToRay({s.x, s.y});
  Vector3 toTarget = glm::normalize(target - ray.origin);
  // Both vectors have unit length, so their dot product reaches 1 only when they point the same
  // way.
  EXPECT_NEAR(glm::dot(toTarget, ray.direction), 1.0f, 1e-4f);
}

// With worker threads each renderer is tested from a world matrix nothing keeps; the callbacks
// still come in list order, and the same ones, whatever the thread count.
class OrderProbe : public Component {
 public:
  std::vector<std::string>* heard = nullptr;
  void OnBecameVisible() override { heard->push_back("+" + gameObject().name()); }
  void OnBecameInvisible() override { heard->push_back("-" + gameObject().name()); }
};

// Plays 30 frames of a seeded scene and returns the callbacks in the order heard. Everything but
// the thread count is the same from call to call, so two logs can be compared entry by entry.
std::vector<std::string> SeededCulling(int threads) {
  Engine::Reset();
  WorkerPool::Get().SetThreads(threads);
  Screen::SetSize(1280, 720);
  GameObject::Create("Main Camera")->AddComponent<Camera>();
  std::vector<std::string> heard;
  std::vector<Transform*> carriers;
  std::vector<MeshRenderer*> renderers;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> at(-40, 40), turn(-60, 60);
  for (int i = 0; i < 700; ++i) {
    GameObject* carrier = GameObject::Create("carrier");
    carrier->transform().setPosition({at(rng), at(rng), at(rng)});
    GameObject* go = GameObject::Create("r" + std::to_string(i));
    // The renderer hangs 8 m in front of its carrier, so turning the carrier swings it along a
    // circle and carries it across the frustum's edges.
    go->transform().SetParent(&carrier->transform(), false);
    go->transform().setLocalPosition({0, 0, 8});
    renderers.push_back(go->AddComponent<MeshRenderer>());
    go->AddComponent<OrderProbe>()->heard = &heard;
    carriers.push_back(&carrier->transform());
  }
  for (int f = 0; f < 30; ++f) {
    // This has to come before the turns: a matrix asked for now and then outdated by its carrier's
    // turn is the stale case the pass must handle. Asking afterwards would leave only fresh ones.
    for (size_t i = 0; i < renderers.size(); i += 2) (void)renderers[i]->bounds();  // game code asks: matrices kept
    for (size_t i = 0; i < carriers.size(); ++i)
      if ((i + size_t(f)) % 3 == 0) carriers[i]->Rotate({0, turn(rng), 0});  // and some go stale
    Engine::Get().Frame(1.0f / 60.0f);
  }
  // The probes point at the local log, so the scene is cleared before the function returns and the
  // log leaves this scope.
  Engine::Reset();
  return heard;
}

TEST(VisibilityWorkersTest, CallbacksAreTheSameWhateverTheThreadCount) {
  const std::vector<std::string> one = SeededCulling(1);
  ASSERT_GT(one.size(), 200u);  // plenty of renderers come and go
  for (int threads : {2, 4}) EXPECT_EQ(SeededCulling(threads), one) << threads << " threads";
  // The worker pool is shared by the whole process, so it is put back to one thread for the tests
  // that follow.
  WorkerPool::Get().SetThreads(1);
}

}  // namespace

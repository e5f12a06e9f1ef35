// The desktop draws a scene and a widget tree, and a screenshot holds what was drawn.
// Needs a display (Xvfb) or off-screen EGL; skipped when no window can be opened.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/desktop.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/png_picture.h"

using namespace engine;

namespace {

using testing_support::Picture;

// Draws small scenes and widget trees in a 640x360 window, saves them as PNG files and checks
// colours at points worked out from the widgets' screen rectangles or the camera's projection. The
// fixture opens the window before each test, or skips the test without one, and Shoot takes a
// scene through one engine frame, one render and one file to a decoded picture. Picture
// coordinates grow upwards, like the screen rectangles. Near compares channel by channel, and its
// default tolerance of 0.06 is about 15 steps of 255.
bool Near(const Vector3& a, const Vector3& b, float tol = 0.06f) { return glm::all(glm::lessThan(glm::abs(a - b), Vector3(tol))); }

// gtest makes a new fixture object for each test, so the window is opened anew and the list of
// shots starts empty.
class DesktopScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Painter::Clear();
    // A failure or a skip here keeps the test body from running, but TearDown still runs, then
    // with a window that never opened and no shots.
    if (!desktop.Open({640, 360, false})) {
      // With the variable set, a window that cannot open is a failure, so a machine meant to have
      // a display cannot pass by skipping everything.
      if (std::getenv("CROC_REQUIRE_DISPLAY")) FAIL() << "the window did not open";
      GTEST_SKIP() << "no display to open a window on";
    }
    // The test's name is part of the path, so different tests running at the same time do not
    // overwrite each other's pictures.
    path = (std::filesystem::temp_directory_path() /
            ("croc_render_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
  }
  void TearDown() override {
    desktop.Close();
    Engine::Reset();
    // Setting the variable to any value, even an empty one, leaves the pictures on disk to be
    // looked at.
    if (!std::getenv("CROC_KEEP_SCREENSHOTS"))
      for (const std::string& f : shots) std::remove(f.c_str());
  }

  // The engine frame comes first so that input and component updates are in the picture. The
  // checks are EXPECTs because ASSERT cannot be used in a function that returns a value; after a
  // failure the caller still gets a picture, which may be empty.
  Picture Shoot() {
    Engine::Get().Frame(1.0f / 60.0f);
    desktop.RenderFrame();
    std::string file = path + "." + std::to_string(shots.size()) + ".png";
    // Listed before it is written, so TearDown also removes a file left by a failed screenshot.
    // The list's size also numbers the next file.
    shots.push_back(file);
    EXPECT_TRUE(desktop.Screenshot(file));
    Picture p = Picture::Load(file);
    EXPECT_GT(p.w, 0) << file;
    return p;
  }

  // Position and size are in the canvas's reference units, with the position measured from the
  // parent's centre. At 640x360 a width of 400 covers 200 pixels.
  GameObject* Widget(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
  }

  Desktop desktop;
  std::string path;  // of the screenshots, without the number and extension
  std::vector<std::string> shots;
};

TEST_F(DesktopScreenshotTest, AMenuWithAButtonAndItsTextIsOnThePicture) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Color background{0.10f, 0.20f, 0.40f, 1.0f};
  cam->AddComponent<Camera>()->backgroundColor = background;

  GameObject* root = GameObject::Create("MainMenu");
  root->AddComponent<Canvas>();  // 1280x720 reference: half scale at 640x360
  auto* rootRt = root->AddComponent<RectTransform>();
  rootRt->Stretch();

  GameObject* panel = Widget("Panel", &root->transform(), {-400, 200}, {300, 200});
  panel->AddComponent<Image>()->color = Color::Hex(0xD03020);

  GameObject* play = Widget("btn_Play", &root->transform(), {0, -100}, {400, 140});
  auto* face = play->AddComponent<Image>();
  face->sprite = "ButtonGreen";
  // Registering after the name was assigned is fine here, as long as it happens before the frame
  // is drawn.
  Painter::RegisterSprite("ButtonGreen", {Color::Hex(0x30C050), 0.25f});
  play->AddComponent<Button>();
  GameObject* label = Widget("Text", &play->transform(), {0, 0}, {400, 140});
  auto* text = label->AddComponent<Text>();
  text->text = "PLAY";
  text->fontSize = 80;
  text->bold = true;
  text->color = Color::Black();

  // Half a bar: the left half is drawn, the right half is not.
  GameObject* bar = Widget("HealthBar", &root->transform(), {400, 200}, {300, 60});
  auto* fill = bar->AddComponent<Image>();
  fill->color = Color::Hex(0xF0F000);
  fill->type = Image::Type::Filled;
  fill->setFillAmount(0.5f);

  // A fully transparent group hides its children.
  GameObject* hidden = Widget("Faded", &root->transform(), {400, -200}, {200, 100});
  hidden->AddComponent<CanvasGroup>()->alpha = 0.0f;
  GameObject* hiddenChild = Widget("FadedImage", &hidden->transform(), {0, 0}, {200, 100});
  // White would stand out clearly against the dark blue background if the group's alpha did not
  // reach the child.
  hiddenChild->AddComponent<Image>()->color = Color::White();

  // A registered picture: blue on top, white below.
  std::vector<uint8_t> pic = {0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  // Two by two pixels of four bytes each, top row first: the first eight bytes are the two blue
  // pixels.
  ASSERT_TRUE(Painter::RegisterTexture("promo", pic.data(), 2, 2));
  GameObject* promo = Widget("Promo", &root->transform(), {-400, -200}, {200, 200});
  promo->AddComponent<RawImage>()->texture = "promo";

  // A quarter of a radial fill: from the bottom, clockwise, so the lower left quarter.
  GameObject* dial = Widget("Dial", &root->transform(), {0, 200}, {200, 200});
  auto* dialImage = dial->AddComponent<Image>();
  dialImage->color = Color::White();
  dialImage->type = Image::Type::Filled;
  dialImage->fillMethod = Image::FillMethod::Radial360;
  dialImage->setFillAmount(0.25f);

  Picture p = Shoot();
  ASSERT_EQ(p.w, 640);
  ASSERT_EQ(p.h, 360);
  // The scene asks for seven plain colours: the background, red, green, black, yellow, blue and
  // white.
  EXPECT_GE(p.Colours({0, 0, 640, 360}).size(), 6u) << "a blank or nearly blank picture";

  EXPECT_TRUE(Near(p.At(5, 5), {background.r, background.g, background.b}));
  Rect button = play->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(button.width, 200.0f);
  EXPECT_FALSE(Near(p.Mean(button), {background.r, background.g, background.b}, 0.15f));
  // The button runs from x = 220 to 420, so this samples x = 240, on the bare face to the left of
  // the centred label.
  EXPECT_TRUE(Near(p.At(int(button.x) + 20, int(button.center().y)), {0x30 / 255.0f, 0xC0 / 255.0f, 0x50 / 255.0f}));
  // The label: dark glyph pixels over the green face, in its middle.
  Rect middle{button.center().x - 50, button.center().y - 15, 100, 30};
  int dark = 0;
  // The bright green face is far above the 0.2 limit, so only glyph pixels count: more than 100 of
  // the 3000 in this box.
  for (int y = int(middle.y); y < int(middle.y + middle.height); ++y)
    for (int x = int(middle.x); x < int(middle.x + middle.width); ++x) dark += glm::length(p.At(x, y)) < 0.2f;
  EXPECT_GT(dark, 100) << "no text on the button";

  Rect panelRect = panel->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(p.At(int(panelRect.center().x), int(panelRect.center().y)), {0xD0 / 255.0f, 0x30 / 255.0f, 0x20 / 255.0f}));
  Rect barRect = bar->GetComponent<RectTransform>()->ScreenRect();
  // The rectangle is that of the whole bar, whatever its fill. It runs from x = 445 to 595, so the
  // samples fall near 482, inside the filled half, and 557, beyond it.
  EXPECT_TRUE(Near(p.At(int(barRect.x + barRect.width * 0.25f), int(barRect.center().y)), {0xF0 / 255.0f, 0xF0 / 255.0f, 0}));
  EXPECT_TRUE(Near(p.At(int(barRect.x + barRect.width * 0.75f), int(barRect.center().y)), {background.r, background.g, background.b}));
  Rect faded = hiddenChild->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_TRUE(Near(p.At(int(faded.center().x), int(faded.center().y)), {background.r, background.g, background.b}));
  Rect dialRect = dial->GetComponent<RectTransform>()->ScreenRect();
  Vector2 dc = dialRect.center();
  // The dial is 100 pixels across, so 20 pixels each way from its centre lands well inside one
  // quarter and clear of the edges between quarters.
  EXPECT_TRUE(Near(p.At(int(dc.x - 20), int(dc.y - 20)), {1, 1, 1})) << "lower left";
  EXPECT_TRUE(Near(p.At(int(dc.x + 20), int(dc.y + 20)), {background.r, background.g, background.b})) << "upper right";
  EXPECT_TRUE(Near(p.At(int(dc.x + 20), int(dc.y - 20)), {background.r, background.g, background.b})) << "lower right";
  Rect promoRect = promo->GetComponent<RectTransform>()->ScreenRect();
  // Both samples sit five pixels inside an edge, far from the middle where the two rows of the
  // picture meet.
  EXPECT_GT(p.At(int(promoRect.center().x), int(promoRect.y + promoRect.height - 5)).z, 0.9f);
  EXPECT_TRUE(Near(p.At(int(promoRect.center().x), int(promoRect.y + 5)), {1, 1, 1}));
}

TEST_F(DesktopScreenshotTest, TheSceneIsDrawnThroughTheMainCamera) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<Camera>()->backgroundColor = Color::Black();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().setEulerAngles({50, 0, 0});
  sun->AddComponent<Light>()->color = Color::White();

  GameObject* box = GameObject::Create("Box");
  // The camera stays at the origin looking along +Z, so the box is straight ahead and covers the
  // centre of the picture.
  box->transform().setPosition({0, 0, 5});
  auto* r = box->AddComponent<MeshRenderer>();
  r->color = Color{0.1f, 0.9f, 0.1f, 1.0f};
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().setPosition({-2.5f, 0, 5});  // left of the view axis: the left of the picture
  auto* s = ball->AddComponent<MeshRenderer>();
  s->shape = MeshShape::Sphere;
  s->color = Color{0.9f, 0.1f, 0.1f, 1.0f};

  Picture p = Shoot();
  Vector3 centre = p.At(320, 180);
  EXPECT_GT(centre.y, 0.3f);
  // Lighting changes how bright a surface is, so the checks compare channels instead of exact
  // colours: the box's green is nine times its red before shading.
  EXPECT_GT(centre.y, centre.x * 2.0f);
  // Projecting the ball's centre gives the pixel to sample, so the check also ties
  // WorldToScreenPoint to what is really drawn.
  Vector3 ballOnScreen = cam->GetComponent<Camera>()->WorldToScreenPoint(ball->transform().position());
  EXPECT_LT(ballOnScreen.x, 320.0f);
  Vector3 left = p.At(int(ballOnScreen.x), int(ballOnScreen.y));
  EXPECT_GT(left.x, left.y * 2.0f) << "the red ball should be left of the centre";
  EXPECT_TRUE(Near(p.At(5, 5), {0, 0, 0}));

  // Nothing seen by a camera that looks away.
  cam->transform().setEulerAngles({0, 180, 0});
  p = Shoot();
  // Both objects are now behind the camera; a single colour over the whole picture means that not
  // one pixel of them remains.
  EXPECT_EQ(p.Colours({0, 0, 640, 360}).size(), 1u);
}

// Stands in for the mouse: the pointer held or hovering at one point.
class PointerAt : public InputSource {
 public:
  Vector2 pos{0.0f};
  bool down = false;
  // Fills in the position and the held state and leaves the touches alone; press and release have
  // to be worked out from how the state changes between frames.
  void Poll(InputFrame& f) override {
    f.pointerPosition = pos;
    f.pointerDown = down;
  }
};

TEST_F(DesktopScreenshotTest, ButtonsShowHoverPressAndDisabledStates) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<Camera>()->backgroundColor = Color::Black();
  GameObject* root = GameObject::Create("Hud");
  root->AddComponent<Canvas>();
  GameObject* go = Widget("BiteButton", &root->transform(), {0, 0}, {300, 200});
  go->AddComponent<Image>()->color = Color{0.5f, 0.5f, 0.5f, 1.0f};
  auto* button = go->AddComponent<Button>();
  Rect r = go->GetComponent<RectTransform>()->ScreenRect();
  PointerAt pointer;
  // The source is registered by address and the test keeps changing its fields, so each later
  // frame polls the current values.
  Input::PushSource(&pointer);

  struct Case {
    const char* state;
    Vector2 pointerAt;
    bool down;
    bool interactable;
    bool groupInteractable;
    float brightness;  // of the face, as drawn
  };
  // The hovered face is 0.5 x 1.15 = 0.575 and the pressed one 0.5 x 0.75 = 0.375. The last case
  // keeps the pointer away, so its dimming comes from the group alone.
  const Case cases[] = {
      {"normal", {5, 5}, false, true, true, 0.5f},
      {"hovered", r.center(), false, true, true, 0.575f},
      {"pressed", r.center(), true, true, true, 0.375f},
      {"not interactable", r.center(), false, false, true, 0.18f},
      {"in a group that is not interactable", {5, 5}, false, true, false, 0.18f},
  };
  auto* group = go->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    pointer.pos = {5, 5};  // leave, so each case starts unpressed
    pointer.down = false;
    // This frame lets the button see the pointer leave before the next state is set. Without it,
    // the case after "pressed" would begin with the button still held at the same point.
    Engine::Get().Frame(1.0f / 60.0f);
    button->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    pointer.pos = c.pointerAt;
    pointer.down = c.down;
    Picture p = Shoot();
    Vector3 face = p.At(int(r.center().x), int(r.center().y));
    // Dimmed is darker and see-through: 0.5 x 0.6 at alpha 0.6 over black.
    EXPECT_NEAR(face.x, c.brightness, 0.02f) << c.state;
  }
  // The pointer is a local variable, so it has to be unregistered before it goes out of scope, or
  // a later poll would use a dead object.
  Input::RemoveSource(&pointer);
}

TEST_F(DesktopScreenshotTest, TheLightsShadowSwitchDarkensTheGroundBesideABox) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform().setPosition({0, 10, 0});
  cam->transform().setEulerAngles({90, 0, 0});  // straight down
  auto* camera = cam->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("Sun");
  // At 45 degrees light moves as far sideways as it falls, so the box centred at height 2 casts a
  // shadow centred on x = 2, reaching from about 1 to 3.
  sun->transform().setEulerAngles({45, 90, 0});  // down and towards +X
  auto* light = sun->AddComponent<Light>();
  light->color = Color::White();
  auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
  ground->shape = MeshShape::Plane;
  ground->size = {30, 1, 30};
  GameObject* box = GameObject::Create("Box");
  box->transform().setPosition({0, 2, 0});
  box->AddComponent<MeshRenderer>();

  // Goes through the camera to find the pixel showing a ground point. The camera does not move
  // between the two shots, so the same world point is compared at the same pixel.
  auto groundAt = [&](const Picture& p, Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world);
    return p.At(int(s.x), int(s.y));
  };
  Picture lit = Shoot();
  // Only this switch differs between the shots, so any change in the ground's colour comes from
  // the shadow.
  light->shadows = false;
  Picture flat = Shoot();
  // Seen from above, the raised box hides the ground only to about x = 0.67, so the point at x = 2
  // is in view.
  Vector3 shadowed = groundAt(lit, {2, 0, 0}), unshadowed = groundAt(flat, {2, 0, 0});
  EXPECT_LT(glm::length(shadowed), glm::length(unshadowed) * 0.8f);
  // The point at -2 lies on the side the light comes from, outside the shadow, so it must look the
  // same in both shots.
  EXPECT_TRUE(Near(groundAt(lit, {-2, 0, 0}), groundAt(flat, {-2, 0, 0}), 0.02f)) << "the sunny side changed";
}

TEST_F(DesktopScreenshotTest, WithoutACameraOnlyTheUiIsDrawn) {
  GameObject* box = GameObject::Create("Box");
  box->transform().setPosition({0, 0, 5});
  box->AddComponent<MeshRenderer>();
  GameObject* root = GameObject::Create("Hud");
  root->AddComponent<Canvas>();
  GameObject* img = Widget("Image", &root->transform(), {0, 0}, {200, 200});
  img->AddComponent<Image>()->color = Color::White();

  Picture p = Shoot();
  EXPECT_TRUE(Near(p.At(320, 180), {1, 1, 1}));
  // The image covers x from 270 to 370, so this corner holds neither widget nor, without a camera,
  // any of the scene.
  auto corner = p.Colours({0, 0, 100, 100});
  EXPECT_EQ(corner.size(), 1u);
}

// The tutorial turns its bubble about its upright to point the other way: its picture must
// follow, and a picture turned twice reads as painted.
TEST_F(DesktopScreenshotTest, APictureTurnedAboutItsUprightIsDrawnMirrored) {
  std::vector<uint8_t> pic = {255, 0, 0, 255, 0, 0, 255, 255};  // red left, blue right
  // One row of two pixels, so left and right differ and a mirrored drawing can be told from a
  // plain one.
  ASSERT_TRUE(Painter::RegisterTexture("halves", pic.data(), 2, 1));
  GameObject* root = GameObject::Create("Hud");
  root->AddComponent<Canvas>();
  struct Case {
    const char* name;
    float turn, childTurn;
    bool mirrored;
  } cases[] = {{"AsPainted", 0, 0, false}, {"Turned", 180, 0, true}, {"TurnedTwice", 180, 180, false}};
  std::vector<GameObject*> shown;
  // Centres 200 units apart and widths of 160 leave gaps of 40, so no picture overlaps its
  // neighbour's sample.
  float x = -200;
  for (const Case& c : cases) {
    GameObject* holder = Widget(c.name, &root->transform(), {x, 0}, {160, 160});
    holder->transform().setLocalEulerAngles({0, c.turn, 0});
    GameObject* img = Widget("Picture", &holder->transform(), {0, 0}, {160, 160});
    // The child's turn adds to its holder's: 180 + 0 shows the back, while 180 + 180 makes a full
    // circle and shows the front again.
    img->transform().setLocalEulerAngles({0, c.childTurn, 0});
    auto* image = img->AddComponent<Image>();
    image->color = Color::White();
    // An Image finds a registered texture through its sprite name, the same field that names a
    // registered sprite.
    image->sprite = "halves";
    shown.push_back(img);
    x += 200;
  }
  Picture p = Shoot();
  for (size_t i = 0; i < std::size(cases); ++i) {
    Rect r = shown[i]->GetComponent<RectTransform>()->ScreenRect();
    // A fifth of the way in is 16 of the 80 pixels, well within the left half and away from the
    // seam where red meets blue.
    Vector3 left = p.At(int(r.x + r.width * 0.2f), int(r.center().y));
    EXPECT_TRUE(Near(left, cases[i].mirrored ? Vector3(0, 0, 1) : Vector3(1, 0, 0), 0.1f)) << cases[i].name;
  }
}

TEST_F(DesktopScreenshotTest, TheScreenFollowsTheWindowAndAnUnwritablePathFails) {
  EXPECT_EQ(Screen::width(), 640);
  EXPECT_EQ(Screen::height(), 360);
  Engine::Get().Frame(1.0f / 60.0f);
  // The two paths fail at different moments: the first cannot be opened because its directory is
  // missing, while on Linux /dev/full opens but refuses the data. Success must therefore depend on
  // the writing as well as the opening.
  for (const char* path : {"/nonexistent-dir/shot.png", "/dev/full"}) EXPECT_FALSE(desktop.Screenshot(path)) << path;
}

}  // namespace

// The menus' and the HUD's pictures, painted in code when the game starts: bevelled buttons and
// panels (white, so each image's colour tints them), the coin, the HUD buttons' icons, the
// title's sign, the star, the tutorial's drop pointer, hand and bubble, the stick, locks, frames,
// bars and a swatch of each crocodile skin. Shapes are signed distances in pixels, edges
// anti-aliased. Images stretch their picture, so the wide ones are painted at the size they are
// drawn.
#include "content/menus/pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/color_scheme.h"
#include "engine/render/painter.h"

namespace content {
namespace {

using engine::Color;
using engine::Vector2;

// Distance from p to a shape, negative inside.
using Shape = std::function<float(Vector2)>;
using Paint = std::function<Color(Vector2)>;  // the colour at a pixel, for gradients

float Circle(Vector2 p, Vector2 c, float r) { return glm::length(p - c) - r; }

float RoundBox(Vector2 p, Vector2 c, Vector2 half, float r) {
  Vector2 q = glm::abs(p - c) - half + Vector2(r);
  return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  // Exact distance to a triangle (either winding).
  Vector2 e0 = b - a, e1 = c - b, e2 = a - c;
  Vector2 v0 = p - a, v1 = p - b, v2 = p - c;
  auto part = [](Vector2 v, Vector2 e) { return v - e * std::clamp(glm::dot(v, e) / glm::dot(e, e), 0.0f, 1.0f); };
  Vector2 pq0 = part(v0, e0), pq1 = part(v1, e1), pq2 = part(v2, e2);
  float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
  auto cross = [](Vector2 v, Vector2 e) { return v.x * e.y - v.y * e.x; };
  Vector2 d = glm::min(glm::min(Vector2(glm::dot(pq0, pq0), s * cross(v0, e0)), Vector2(glm::dot(pq1, pq1), s * cross(v1, e1))),
                       Vector2(glm::dot(pq2, pq2), s * cross(v2, e2)));
  return -std::sqrt(d.x) * (d.y > 0 ? 1.0f : -1.0f);
}

Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), px_(size_t(w) * h, Color{0, 0, 0, 0}) {}
  float width() const { return float(w_); }
  float height() const { return float(h_); }

  // Lays `paint` over the picture where `shape` is inside.
  void Fill(const Shape& shape, const Paint& paint) { FillRows(0, h_, 0, w_, shape, paint); }
  void Fill(const Shape& shape, Color c) {
    Fill(shape, [c](Vector2) { return c; });
  }
  // The same, for a shape that covers nothing beyond `reach` of `centre`: only the pixels there
  // are asked, as a slow shape (a frond) on a wide picture otherwise costs its every pixel.
  void FillNear(Vector2 centre, float reach, const Shape& shape, Color c) {
    auto lo = [](float v) { return std::max(0, int(std::floor(v))); };
    FillRows(lo(centre.y - reach), std::min(h_, int(std::ceil(centre.y + reach)) + 1), lo(centre.x - reach),
             std::min(w_, int(std::ceil(centre.x + reach)) + 1), shape, [c](Vector2) { return c; });
  }

  void Register(const std::string& name) const {
    std::vector<uint8_t> rgba(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Color& c = px_[i];
      rgba[i * 4 + 0] = uint8_t(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
      rgba[i * 4 + 1] = uint8_t(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
      rgba[i * 4 + 2] = uint8_t(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
      rgba[i * 4 + 3] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
    }
    engine::Painter::RegisterTexture(name, rgba.data(), w_, h_);
  }

 private:
  void FillRows(int y0, int y1, int x0, int x1, const Shape& shape, const Paint& paint) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Vector2 p{x + 0.5f, y + 0.5f};
        float cover = std::clamp(0.5f - shape(p), 0.0f, 1.0f);
        if (cover <= 0.0f) continue;
        Color c = paint(p);
        Over(px_[size_t(y) * w_ + x], c, c.a * cover);
      }
  }
  static void Over(Color& dst, Color src, float a) {
    float out = a + dst.a * (1.0f - a);
    if (out <= 0.0f) return;
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / out; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), out};
  }

  int w_, h_;
  std::vector<Color> px_;
};

Color Grey(float v, float a = 1.0f) { return {v, v, v, a}; }

// A raised plate: a dark rim underneath, a body lit from above, a gloss on its upper half.
void Plate(const std::string& name, int w, int h, float radius, float depth) {
  Picture pic(w, h);
  const Vector2 c{w * 0.5f, h * 0.5f}, half{w * 0.5f - 2.0f, h * 0.5f - 2.0f};
  pic.Fill([&](Vector2 p) { return RoundBox(p, c, half, radius); }, Grey(0.45f));  // the rim and the drop below
  const Vector2 faceHalf{half.x - 3.0f, half.y - depth * 0.5f - 3.0f};
  const Vector2 face{c.x, c.y - depth * 0.5f};
  pic.Fill([&](Vector2 p) { return RoundBox(p, face, faceHalf, radius - 3.0f); },
           [&](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.78f), (p.y - (face.y - faceHalf.y)) / (2.0f * faceHalf.y)); });
  pic.Fill([&](Vector2 p) { return RoundBox(p, {face.x, face.y - faceHalf.y * 0.5f}, {faceHalf.x - 8.0f, faceHalf.y * 0.42f}, radius * 0.7f); },
           Grey(1.0f, 0.28f));
  pic.Register(name);
}

void Coin() {
  Picture pic(96, 96);
  const Vector2 c{48, 48};
  pic.Fill([&](Vector2 p) { return Circle(p, c, 45); }, Color::Hex(0xb07800));
  pic.Fill([&](Vector2 p) { return Circle(p, {48, 46}, 42); },
           [](Vector2 p) { return Lerp(Color::Hex(0xffe27a), Color::Hex(0xe0a000), p.y / 96.0f); });
  pic.Fill([&](Vector2 p) { return std::abs(Circle(p, {48, 46}, 32)) - 2.5f; }, Color::Hex(0xc98f00));
  // A crocodile tooth stamped in the middle.
  pic.Fill([](Vector2 p) { return Triangle(p, {34, 30}, {62, 30}, {48, 66}) - 2.0f; }, Color::Hex(0xfff4c0));
  pic.Fill([](Vector2 p) { return Circle(p, {38, 30}, 10); }, Color::Hex(0xffffff, 0.35f));
  pic.Register("coin");
}

void Star(const std::string& name, Color fill, Color rim) {
  Picture pic(96, 96);
  auto star = [](Vector2 p, float r) {
    // Union of five triangles around the centre.
    float d = 1e9f;
    const Vector2 c{48, 50};
    for (int i = 0; i < 5; ++i) {
      float a = -1.5707963f + i * 1.2566371f;
      Vector2 tip = c + Vector2(std::cos(a), std::sin(a)) * r;
      Vector2 l = c + Vector2(std::cos(a - 0.55f), std::sin(a - 0.55f)) * (r * 0.42f);
      Vector2 rr = c + Vector2(std::cos(a + 0.55f), std::sin(a + 0.55f)) * (r * 0.42f);
      d = std::min(d, Triangle(p, tip, l, rr));
    }
    return std::min(d, Circle(p, c, r * 0.42f));
  };
  pic.Fill([&](Vector2 p) { return star(p, 46) - 1.5f; }, rim);
  pic.Fill([&](Vector2 p) { return star(p, 38); }, [&](Vector2 p) { return Lerp(Lerp(fill, Grey(1), 0.45f), fill, p.y / 96.0f); });
  pic.Register(name);
}

// White icons on clear ground, 128 pixels square; the button's caption sits under them.
void Icon(const std::string& name, const Shape& shape) {
  Picture pic(128, 128);
  pic.Fill([&](Vector2 p) { return shape(p + Vector2(0, -4)) - 1.0f; }, Grey(0.0f, 0.35f));  // a soft drop shadow
  pic.Fill(shape, Grey(1.0f));
  pic.Register("icon_" + name);
}

float Jaws(Vector2 p) {
  // Upper and lower jaw, open to the right, a row of teeth on each.
  float upper = RoundBox(p, {54, 40}, {40, 14}, 12);
  float lower = RoundBox(p, {54, 92}, {40, 11}, 10);
  float hinge = Circle(p, {22, 66}, 18);
  float d = std::min({upper, lower, hinge});
  for (int i = 0; i < 4; ++i) {
    float x = 40.0f + i * 16.0f;
    d = std::min(d, Triangle(p, {x - 6, 52}, {x + 6, 52}, {x, 66}));
    d = std::min(d, Triangle(p, {x + 2, 82}, {x + 14, 82}, {x + 8, 70}));
  }
  return std::max(d, -Circle(p, {70, 36}, 5));  // the eye
}

float Chevrons(Vector2 p) {
  float d = 1e9f;
  for (float x : {36.0f, 70.0f}) d = std::min({d, Segment(p, {x, 30}, {x + 26, 64}, 9), Segment(p, {x + 26, 64}, {x, 98}, 9)});
  return d;
}

float Magnifier(Vector2 p) {
  return std::min(std::abs(Circle(p, {54, 54}, 28)) - 8.0f, Segment(p, {76, 76}, {104, 104}, 10));
}

float Flame(Vector2 p) {
  float body = Circle(p, {64, 82}, 30);
  float tip = Triangle(p, {36, 80}, {92, 80}, {70, 14});
  float outer = std::min(body, tip) - 2.0f;
  float inner = std::min(Circle(p, {64, 92}, 14), Triangle(p, {51, 90}, {77, 90}, {66, 54}));
  return std::max(outer, -inner);
}

float Spike(Vector2 p) {
  float shaft = Segment(p, {28, 100}, {84, 44}, 7);
  float head = Triangle(p, {70, 30}, {98, 30}, {98, 58}) - 2.0f;
  float fin = Triangle(p, {22, 82}, {46, 106}, {22, 106});
  return std::min({shaft, head, fin});
}

float GrowArrows(Vector2 p) {
  float d = 1e9f;
  const Vector2 corners[] = {{28, 28}, {100, 28}, {28, 100}, {100, 100}};
  for (Vector2 c : corners) {
    Vector2 in = c + (Vector2(64, 64) - c) * 0.45f;
    Vector2 side = Vector2(c.x < 64 ? 1.0f : -1.0f, c.y < 64 ? 1.0f : -1.0f) * 22.0f;
    d = std::min({d, Segment(p, in, c, 7), Segment(p, c, c + Vector2(side.x, 0), 7), Segment(p, c, c + Vector2(0, side.y), 7)});
  }
  return d;
}

float PauseBars(Vector2 p) { return std::min(RoundBox(p, {46, 64}, {12, 38}, 5), RoundBox(p, {82, 64}, {12, 38}, 5)); }

float Cart(Vector2 p) {
  float basket = RoundBox(p, {66, 56}, {34, 20}, 6);
  float handle = Segment(p, {14, 24}, {32, 30}, 6);
  float wheels = std::min(Circle(p, {46, 98}, 10), Circle(p, {88, 98}, 10));
  float rail = Segment(p, {36, 80}, {98, 80}, 5);
  return std::min({basket, handle, wheels, rail});
}

// The tutorial's drop pointer lies on the button it teaches: a ring, so that button shows
// through it; the pointer's three nested images ripple out of step.
void Ripple() {
  Picture pic(128, 128);
  pic.Fill([](Vector2 p) { return std::abs(Circle(p, {64, 64}, 56)) - 6.0f; }, Grey(1.0f));
  pic.Register("drop");
}

// The tutorial's pointing hand, the index finger up, outlined to stand out on sand and sea.
void Hand() {
  Picture pic(128, 128);
  auto hand = [](Vector2 p) {
    float finger = Segment(p, {54, 60}, {54, 16}, 11);
    float palm = RoundBox(p, {66, 88}, {28, 26}, 14);
    float thumb = Segment(p, {42, 84}, {26, 64}, 9);
    return std::min({finger, palm, thumb});
  };
  pic.Fill([&](Vector2 p) { return hand(p) - 4.0f; }, Grey(0.3f));
  pic.Fill(hand, Grey(1.0f));
  pic.Register("hand");
}

// The on-screen stick's base: a faint disc inside a brighter ring, with a notch at each of the
// four ways the stick steers.
void JoystickBase() {
  Picture pic(240, 240);
  const Vector2 c{120, 120};
  pic.Fill([&](Vector2 p) { return Circle(p, c, 112); }, Grey(1.0f, 0.55f));
  pic.Fill([&](Vector2 p) { return std::abs(Circle(p, c, 110)) - 5.0f; }, Grey(1.0f));
  for (int i = 0; i < 4; ++i) {
    const float a = i * 1.5707963f;
    const Vector2 out{std::cos(a), std::sin(a)}, side{-out.y, out.x};
    const Vector2 tip = c + out * 92.0f, base = c + out * 76.0f;
    pic.Fill([&](Vector2 p) { return Triangle(p, tip, base + side * 12.0f, base - side * 12.0f) - 1.5f; }, Grey(1.0f));
  }
  pic.Register("joystick_base");
}

// The stick's knob: a rimmed dome lit from above.
void JoystickHandle() {
  Picture pic(96, 96);
  const Vector2 c{48, 48};
  pic.Fill([&](Vector2 p) { return Circle(p, c, 45); }, Grey(0.7f));
  pic.Fill([&](Vector2 p) { return Circle(p, {48, 46}, 39); },
           [](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.82f), (p.y - 7.0f) / 78.0f); });
  pic.Fill([](Vector2 p) { return RoundBox(p, {48, 28}, {22, 10}, 10); }, Grey(1.0f, 0.45f));
  pic.Register("joystick_handle");
}

// A padlock on a dark rounded badge, so it reads on light buttons and on skins; tinted dark over
// the character screen's side panel, the badge still dims the panel it locks.
void Padlock() {
  Picture pic(96, 96);
  pic.Fill([](Vector2 p) { return RoundBox(p, {48, 48}, {46, 46}, 18); }, Grey(0.12f, 0.6f));
  auto shackle = [](Vector2 p) { return std::max(std::abs(Circle(p, {48, 40}, 16)) - 5.0f, p.y - 46.0f); };
  auto legs = [](Vector2 p) { return std::min(RoundBox(p, {32, 46}, {5, 6}, 0), RoundBox(p, {64, 46}, {5, 6}, 0)); };
  auto body = [](Vector2 p) { return RoundBox(p, {48, 62}, {26, 20}, 6); };
  auto lock = [&](Vector2 p) { return std::min({shackle(p), legs(p), body(p)}); };
  pic.Fill([&](Vector2 p) { return lock(p) - 2.5f; }, Grey(0.2f));
  pic.Fill(lock, [](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.8f), (p.y - 20.0f) / 62.0f); });
  pic.Fill([](Vector2 p) { return std::min(Circle(p, {48, 58}, 5), Triangle(p, {48, 56}, {43, 72}, {53, 72})); }, Grey(0.25f));
  pic.Register("lock");
}

// The attack buttons' add badge: a rimmed disc; its caption draws the cross.
void AddBadge() {
  Picture pic(88, 88);
  pic.Fill([](Vector2 p) { return Circle(p, {44, 44}, 42); }, Grey(0.55f));
  pic.Fill([](Vector2 p) { return Circle(p, {44, 43}, 37); },
           [](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.8f), (p.y - 6.0f) / 74.0f); });
  pic.Fill([](Vector2 p) { return RoundBox(p, {44, 25}, {20, 9}, 9); }, Grey(1.0f, 0.3f));
  pic.Register("plus");
}

// The screens' top bar, at the size it is drawn: flat along the screen's top edge, rounded below,
// a light line along its lower rim.
void TopBar() {
  const int w = 1280, h = 96;
  Picture pic(w, h);
  auto bar = [&](Vector2 p) { return RoundBox(p, {w * 0.5f, h * 0.5f - 24.0f}, {w * 0.5f, h * 0.5f + 24.0f - 1.0f}, 22); };
  pic.Fill(bar, Grey(0.55f));
  pic.Fill([&](Vector2 p) { return bar(p) + 4.0f; }, [&](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.85f), p.y / h); });
  pic.Register("bar");
}

// The tutorial's speech bubble, at the size it is drawn: a soft panel with a rim, its tail
// pointing down and left (at the stick it teaches); the bubbles for the buttons on the right are
// turned about their upright, which mirrors it.
void SpeechBubble() {
  const int w = 380, h = 118;
  const float tail = 14.0f;
  Picture pic(w, h);
  auto bubble = [&](Vector2 p) {
    float body = RoundBox(p, {w * 0.5f, (h - tail) * 0.5f}, {w * 0.5f - 2.0f, (h - tail) * 0.5f - 2.0f}, 26);
    return std::min(body, Triangle(p, {64, h - tail - 12.0f}, {112, h - tail - 12.0f}, {34, h - 2.0f}));
  };
  pic.Fill(bubble, Grey(0.62f));
  pic.Fill([&](Vector2 p) { return bubble(p) + 4.0f; }, [&](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.93f), p.y / h); });
  pic.Register("bubble");
}

// A picture's frame, at the size the promotion's picture frame is drawn: a rim a few pixels wider
// than the picture, open in the middle.
void PictureFrame() {
  const int w = 800, h = 464;
  Picture pic(w, h);
  const Vector2 c{w * 0.5f, h * 0.5f};
  auto ring = [&](Vector2 p) {
    return std::max(RoundBox(p, c, {w * 0.5f - 1.0f, h * 0.5f - 1.0f}, 18), -RoundBox(p, c, {w * 0.5f - 14.0f, h * 0.5f - 14.0f}, 6));
  };
  pic.Fill(ring, [&](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.78f), p.y / h); });
  pic.Fill([&](Vector2 p) { return std::abs(RoundBox(p, c, {w * 0.5f - 14.0f, h * 0.5f - 14.0f}, 6)) - 1.5f; }, Grey(0.45f));
  pic.Register("frame");
}

// The highlight round a chosen button: a glowing rim, open in the middle so the button shows.
void SelectedFrame() {
  Picture pic(128, 128);
  auto box = [](Vector2 p) { return RoundBox(p, {64, 64}, {62, 62}, 20); };
  pic.Fill([&](Vector2 p) { return std::max(box(p), -(box(p) + 14.0f)); }, Grey(1.0f, 0.35f));  // the glow inside
  pic.Fill([&](Vector2 p) { return std::abs(box(p) + 4.0f) - 4.0f; }, Grey(1.0f));
  pic.Register("selected_frame");
}

// A stat bar's segment, full or empty.
void BarSegment(const std::string& name, bool full) {
  Picture pic(60, 48);
  auto box = [](Vector2 p) { return RoundBox(p, {30, 24}, {28, 22}, 8); };
  if (full) {
    pic.Fill(box, [](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.82f), p.y / 48.0f); });
    pic.Fill([](Vector2 p) { return RoundBox(p, {30, 14}, {20, 6}, 6); }, Grey(1.0f, 0.45f));
  } else {
    pic.Fill(box, Grey(1.0f, 0.15f));
    pic.Fill([&](Vector2 p) { return std::abs(box(p) + 2.0f) - 2.0f; }, Grey(1.0f, 0.55f));
  }
  pic.Register(name);
}

void Disc() {
  Picture pic(128, 128);
  pic.Fill([](Vector2 p) { return Circle(p, {64, 64}, 63); }, Grey(1.0f));
  pic.Register("circle");
}

// A palm frond from `root`: a stem with leaflets shortening towards its tip. It lies within
// FrondReach of its root.
float FrondReach(float length, float stem) { return length + 2.0f * stem + 2.0f; }
float Frond(Vector2 p, Vector2 root, float angle, float length, float stem) {
  Vector2 dir{std::cos(angle), std::sin(angle)};
  Vector2 tip = root + dir * length;
  float d = Segment(p, root, tip, stem);
  for (int i = 1; i < 6; ++i) {
    Vector2 at = root + dir * (length * i / 6.0f);
    Vector2 side{-dir.y, dir.x};
    float leaf = length * 0.28f * (1.0f - i / 7.0f);
    d = std::min({d, Segment(p, at, at + (side + dir * 0.6f) * leaf, stem * 1.5f),
                  Segment(p, at, at + (-side + dir * 0.6f) * leaf, stem * 1.5f)});
  }
  return d;
}

// The title's sign: a plank of driftwood with a darker rim, fronds behind its ends and a
// crocodile's eyes peeping over its top.
void TitleSign() {
  Picture pic(1024, 256);
  auto frond = [](Vector2 p, Vector2 root, float angle, float length) { return Frond(p, root, angle, length, 4); };
  for (float s : {-1.0f, 1.0f}) {
    Vector2 root{512 + s * 420, 150};
    for (float a : {-2.4f, -1.9f, -1.2f}) {
      float angle = s > 0 ? a + 0.3f : -3.14159f - a - 0.3f;
      pic.FillNear(root, FrondReach(110, 4), [&](Vector2 p) { return frond(p, root, angle, 110); }, Color::Hex(0x2e7d32));
    }
  }
  // Eyes over the plank's top edge.
  for (float x : {430.0f, 594.0f}) {
    pic.Fill([&](Vector2 p) { return Circle(p, {x, 58}, 30); }, Color::Hex(0x33691e));
    pic.Fill([&](Vector2 p) { return Circle(p, {x, 54}, 17); }, Color::Hex(0xffeb3b));
    pic.Fill([&](Vector2 p) { return RoundBox(p, {x, 54}, {4, 13}, 4); }, Color::Hex(0x1b1b1b));
  }
  pic.Fill([](Vector2 p) { return RoundBox(p, {512, 150}, {430, 78}, 34); }, Color::Hex(0x4e2f14));
  pic.Fill([](Vector2 p) { return RoundBox(p, {512, 146}, {420, 68}, 28); },
           [](Vector2 p) {
             float grain = 0.06f * std::sin(p.y * 0.35f + std::sin(p.x * 0.013f) * 3.0f);
             return Lerp(Color::Hex(0xc58f55), Color::Hex(0x8d5a2b), (p.y - 78.0f) / 136.0f + grain);
           });
  pic.Fill([](Vector2 p) { return RoundBox(p, {512, 100}, {400, 14}, 12); }, Grey(1.0f, 0.18f));
  // A row of teeth along the bottom edge.
  for (int i = 0; i < 12; ++i) {
    float x = 182.0f + i * 60.0f;
    pic.Fill([&](Vector2 p) { return Triangle(p, {x - 14, 214}, {x + 14, 214}, {x, 240}); }, Color::Hex(0xfffde7));
  }
  pic.Register("title_sign");
}

// The level screen's backdrop, drawn over the whole screen: the jungle's light falling from
// above, fronds leaning in from the corners, bushes along the bottom.
void LevelsBackdrop() {
  const int w = 640, h = 360;
  Picture pic(w, h);
  pic.Fill([&](Vector2 p) { return RoundBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f + 2.0f, h * 0.5f + 2.0f}, 0); },
           [&](Vector2 p) { return Lerp(Grey(1.0f), Grey(0.72f), p.y / h); });
  pic.Fill([&](Vector2 p) {
    float d = 1e9f;
    for (int i = 0; i < 9; ++i) d = std::min(d, Circle(p, {i * 80.0f, h + 10.0f - (i % 2) * 14.0f}, 56.0f - (i % 3) * 6.0f));
    return d;
  }, Grey(0.6f));
  for (float s : {-1.0f, 1.0f}) {
    const Vector2 top{w * 0.5f + s * (w * 0.5f + 10.0f), -10.0f}, bottom{top.x, h + 10.0f};
    for (float a : {0.35f, 0.8f, 1.25f}) {
      const float down = s > 0 ? 3.14159f - a : a, up = -down;
      pic.FillNear(top, FrondReach(150, 3), [&](Vector2 p) { return Frond(p, top, down, 150, 3); }, Grey(0.5f, 0.9f));
      pic.FillNear(bottom, FrondReach(120, 3), [&](Vector2 p) { return Frond(p, bottom, up, 120, 3); }, Grey(0.45f, 0.9f));
    }
  }
  pic.Register("levels_backdrop");
}

}  // namespace

// How the skin of a colour scheme looks, as a tile for the character screen's texture buttons:
// the base colour in the crocodile's light and dark (its back and its scutes), the pattern in the
// accent colour as the models wear it, a rim. Scheme 0 is the model's own green.
engine::Vector3 Rgb(Color c) { return {c.r, c.g, c.b}; }

float SkinPatternAt(engine::SkinPattern pattern, Vector2 q) {
  using engine::SkinPattern;
  auto smooth = [](float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
  };
  auto fract = [](float x) { return x - std::floor(x); };
  switch (pattern) {
    case SkinPattern::Bands:
      return smooth(0.30f, 0.55f, std::abs(fract(q.x * 1.1f) - 0.5f) * 2.0f);
    case SkinPattern::Spots:
      return 1.0f - smooth(0.16f, 0.26f, glm::length(Vector2(fract(q.x * 1.75f), fract(q.y * 1.75f)) - 0.5f));
    case SkinPattern::Scales: {
      Vector2 g{fract(q.x * 3.0f + std::floor(q.y * 3.0f) * 0.5f) - 0.5f, fract(q.y * 3.0f) - 0.5f};
      return smooth(0.30f, 0.48f, std::max(std::abs(g.x), std::abs(g.y))) * 0.8f;
    }
    case SkinPattern::Cracks: {
      Vector2 g = q * 2.0f;
      Vector2 f{fract(g.x) - 0.5f, fract(g.y) - 0.5f};
      float d = std::min(std::abs(f.x + 0.15f * std::sin(g.y * 3.0f)), std::abs(f.y + 0.15f * std::sin(g.x * 3.0f)));
      return 1.0f - smooth(0.02f, 0.07f, d);
    }
    case SkinPattern::None:
      break;
  }
  return 0.0f;
}

void SkinSwatch(int index) {
  const engine::ColorScheme& s = engine::kColorSchemes[size_t(index)];
  const int w = 96, h = 72;
  Picture pic(w, h);
  const Vector2 c{w * 0.5f, h * 0.5f};
  auto tile = [&](Vector2 p) { return RoundBox(p, c, {w * 0.5f - 2.0f, h * 0.5f - 2.0f}, 10); };
  pic.Fill(tile, Grey(0.15f));
  const bool own = s.pattern == engine::SkinPattern::None;
  pic.Fill([&](Vector2 p) { return tile(p) + 3.0f; }, [&](Vector2 p) {
    Vector2 q = p / 24.0f;
    // Light along the back, darker scute rows: the shading the models' own colours give.
    float shade = 0.5f + 0.5f * std::sin(q.y * 5.0f) * std::sin(q.x * 5.0f + q.y * 2.0f);
    engine::Vector3 hide = glm::mix(Rgb(Color::Hex(0x2c4a1f)), Rgb(Color::Hex(0x4f8038)), shade);
    engine::Vector3 col = own ? hide : s.base * (0.9f + 0.5f * shade);
    if (!own) col = glm::mix(col, s.accent, SkinPatternAt(s.pattern, q));
    return Color{std::min(col.x, 1.0f), std::min(col.y, 1.0f), std::min(col.z, 1.0f), 1.0f};
  });
  pic.Fill([&](Vector2 p) { return RoundBox(p, {c.x, c.y - h * 0.22f}, {w * 0.5f - 12.0f, h * 0.12f}, 6); },
           Grey(1.0f, 0.18f));  // a gloss
  pic.Fill([&](Vector2 p) { return Circle(p, c, 17); }, Grey(0.0f, 0.45f));  // under the button's number
  pic.Register("skin_" + std::to_string(index));
}

void RegisterMenuPictures() {
  if (engine::Painter::FindTexture("button")) return;  // painted already, and not cleared since (tests)
  Plate("button", 256, 96, 30, 10);
  Plate("panel", 256, 256, 26, 6);
  Coin();
  Star("star", Color::Hex(0xffc107), Color::Hex(0x8a5a00));
  Star("star_empty", Grey(0.35f, 0.8f), Grey(0.15f, 0.8f));
  Icon("bite", Jaws);
  Icon("run", Chevrons);
  Icon("find", Magnifier);
  Icon("fire", Flame);
  Icon("shot", Spike);
  Icon("grow", GrowArrows);
  Icon("pause", PauseBars);
  Icon("store", Cart);
  Ripple();
  Hand();
  JoystickBase();
  JoystickHandle();
  Padlock();
  AddBadge();
  TopBar();
  SpeechBubble();
  PictureFrame();
  SelectedFrame();
  BarSegment("enable", true);
  BarSegment("disable", false);
  Disc();
  TitleSign();
  LevelsBackdrop();
  for (int i = 0; i < int(std::size(engine::kColorSchemes)); ++i) SkinSwatch(i);
}

}  // namespace content

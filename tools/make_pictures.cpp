// make_pictures OUTDIR: draws the game's built-in pictures (the promotion entries the house ads
// and the cross-promotion fall-back show, each with its square icon, the store's coin packs, the
// attack shop's attacks) as PNG files, and a manifest.txt naming them. Flat shapes on gradients; no outside art.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

// Colour with straight, not premultiplied, alpha, nominally 0..1 per channel. Nothing is clamped
// until Save. The default alpha makes a three-value initialiser opaque.
struct Rgba {
  float r, g, b, a = 1;
};
// Takes 0xRRGGBB with alpha given apart: 0xff9e57 becomes r 1.0, g 158/255 = 0.62, b 87/255 =
// 0.34.
Rgba Hex(unsigned v, float a = 1) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a}; }
// Linear blend, alpha included: t 0 gives x and t 1 gives y. t isn't clamped, so callers keep it
// in 0..1.
Rgba Mix(Rgba x, Rgba y, float t) { return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t}; }

// A row-major canvas that starts fully transparent. Shapes blend over what is already there, so
// the order of the drawing calls is the layering, back to front.
class Picture {
 public:
  Picture(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h), Rgba{0, 0, 0, 0}) {}
  int w() const { return w_; }
  int h() const { return h_; }

  // Paints full-width rows from y0 up to but not including y1; a negative y1 means the bottom
  // edge. The divisor is one less than the row count so that the last row gets exactly the bottom
  // colour: with 0 to 250, row 249 divides by 249 and gives t = 1. The max keeps a one-row band
  // from dividing by zero. Only the lower end is clipped to the canvas, so y0 must not be
  // negative.
  void VerticalGradient(Rgba top, Rgba bottom, float y0 = 0, float y1 = -1) {
    if (y1 < 0) y1 = static_cast<float>(h_);
    for (int y = static_cast<int>(y0); y < static_cast<int>(y1) && y < h_; ++y)
      for (int x = 0; x < w_; ++x) Put(x, y, Mix(top, bottom, (y - y0) / std::max(1.0f, y1 - y0 - 1)), 1);
  }
  // Fills where inside(x, y) gives the coverage of the pixel centre (0..1 with a soft edge).
  void Fill(const std::function<float(float, float)>& inside, Rgba c) {
    // Tests the whole canvas whatever the shape's size. Shapes may therefore reach past the edges
    // and are simply cut off there, at the price of one call per pixel.
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        if (float k = inside(x + 0.5f, y + 0.5f); k > 0) Put(x, y, c, k);
  }
  // Turns the offset from the centre into the ellipse's own axes and scales by the radii, so d is
  // 1 on the outline. With y pointing down, a positive angle (radians) turns the shape clockwise.
  void Ellipse(float cx, float cy, float rx, float ry, Rgba c, float angle = 0) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    Fill([=](float x, float y) {
      const float dx = x - cx, dy = y - cy;
      const float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
      const float d = std::sqrt(u * u + v * v);
      // Scaling by the smaller radius turns d back into roughly a distance in pixels, which fades
      // the edge just inside the outline. For a circle of radius 52, a pixel 51.5 from the centre
      // gets (1 - 51.5/52) * 52 = 0.5.
      return std::clamp((1.0f - d) * std::min(rx, ry), 0.0f, 1.0f);
    }, c);
  }
  void Circle(float cx, float cy, float r, Rgba c) { Ellipse(cx, cy, r, r, c); }
  // Hard-edged and half-open: x from 92 to 108 fills columns 92 to 107, so rectangles sharing an
  // edge don't overlap.
  void Rect(float x0, float y0, float x1, float y1, Rgba c) {
    Fill([=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1 ? 1.0f : 0.0f; }, c);
  }
  // Even-odd test: a ray to the right flips `in` at each edge it crosses, so the winding of the
  // points doesn't matter. The last point joins back to the first. Edges are hard, unlike
  // Ellipse's.
  void Polygon(std::vector<std::pair<float, float>> pts, Rgba c) {
    Fill([pts](float x, float y) {
      bool in = false;
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const auto [xi, yi] = pts[i];
        const auto [xj, yj] = pts[j];
        // The first condition is true only if the edge's ends lie on different sides of y, so yj -
        // yi can't be zero in the division. Comparing both ends with > also counts a vertex shared
        // by two edges consistently.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
      }
      return in ? 1.0f : 0.0f;
    }, c);
  }
  // The middle square, box-filtered down to side x side: a promotion entry's icon.
  Picture Icon(int side) const {
    Picture out(side, side);
    // A 768x432 picture gives crop 432, x0 168 and y0 0, which trims 168 columns from each side.
    const int crop = std::min(w_, h_), x0 = (w_ - crop) / 2, y0 = (h_ - crop) / 2;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // Neighbouring blocks share their integer bounds, so shrinking neither skips nor repeats a
        // source pixel. The max keeps at least one pixel in the block when side exceeds crop, so n
        // below is never zero.
        const int sx0 = x0 + x * crop / side, sx1 = std::max(sx0 + 1, x0 + (x + 1) * crop / side);
        const int sy0 = y0 + y * crop / side, sy1 = std::max(sy0 + 1, y0 + (y + 1) * crop / side);
        Rgba sum{0, 0, 0, 0};
        for (int sy = sy0; sy < sy1; ++sy)
          for (int sx = sx0; sx < sx1; ++sx) {
            const Rgba& p = px_[static_cast<size_t>(sy * w_ + sx)];
            // Colours are averaged without weighting by alpha, which suits the promotion pictures,
            // whose backgrounds make them opaque throughout.
            sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
          }
        const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
        out.px_[static_cast<size_t>(y * side + x)] = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
      }
    return out;
  }
  // Rounds to 8-bit RGBA, 0.5 becoming 128. The clamp comes first because converting an
  // out-of-range float to uint8_t is undefined. Returns false when the PNG writer reports failure.
  bool Save(const std::string& path) const {
    std::vector<uint8_t> bytes(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Rgba& p = px_[i];
      bytes[i * 4 + 0] = static_cast<uint8_t>(std::clamp(p.r, 0.0f, 1.0f) * 255 + 0.5f);
      bytes[i * 4 + 1] = static_cast<uint8_t>(std::clamp(p.g, 0.0f, 1.0f) * 255 + 0.5f);
      bytes[i * 4 + 2] = static_cast<uint8_t>(std::clamp(p.b, 0.0f, 1.0f) * 255 + 0.5f);
      bytes[i * 4 + 3] = static_cast<uint8_t>(std::clamp(p.a, 0.0f, 1.0f) * 255 + 0.5f);
    }
    return stbi_write_png(path.c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
  }

 private:
  // Moves the pixel towards c by alpha times coverage. Alpha only grows: 0.6 over an empty pixel
  // gives 0.6, and again gives 0.84. There is no bounds check, so callers must pass coordinates
  // inside the canvas.
  void Put(int x, int y, Rgba c, float coverage) {
    Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
    const float a = c.a * coverage;
    d = {d.r + (c.r - d.r) * a, d.g + (c.g - d.g) * a, d.b + (c.b - d.b) * a, d.a + (1 - d.a) * a};
  }
  int w_, h_;
  std::vector<Rgba> px_;
};

// Repaints full rows from `top` down, so it must run before anything standing in or in front of
// the water.
void Waves(Picture& p, float top, Rgba sea, Rgba foam) {
  p.VerticalGradient(sea, Mix(sea, Hex(0x01243a), 0.7f), top, static_cast<float>(p.h()));
  for (int i = 0; i < 7; ++i) {
    const float y = top + 14 + i * 22;
    p.Fill([=](float x, float yy) {
      // Adding i shifts the phase by one radian per line, so the crests don't stack up in columns.
      const float wave = y + 4 * std::sin(x / 28.0f + i);
      // A band about three pixels thick at half coverage, letting the sea show through the foam.
      return std::fabs(yy - wave) < 1.6f ? 0.5f : 0.0f;
    }, foam);
  }
}

Picture CrocodileCoast() {
  Picture p(768, 432);
  // The sky ends at 250, where Waves starts, which leaves no transparent row between them.
  p.VerticalGradient(Hex(0xff9e57), Hex(0x7fd3ff), 0, 250);
  p.Circle(600, 90, 52, Hex(0xfff3b0));
  Waves(p, 250, Hex(0x1a8fc4), Hex(0xffffff));
  p.Polygon({{0, 300}, {420, 240}, {768, 330}, {768, 432}, {0, 432}}, Hex(0xf0d08a));
  for (float x : {90.0f, 660.0f}) {  // palms
    p.Polygon({{x - 6, 330}, {x + 6, 330}, {x + 20, 170}, {x + 10, 170}}, Hex(0x7b4f2c));
    // The same angle places the frond on an arc around the trunk's top and rotates it, so it
    // points outwards. Negative angles lie above the trunk because y grows downwards.
    for (float a = -2.6f; a <= -0.4f; a += 0.55f) p.Ellipse(x + 15 + 45 * std::cos(a), 170 + 30 * std::sin(a), 52, 12, Hex(0x2e8b3c), a);
  }
  const Rgba croc = Hex(0x3f8f3a), belly = Hex(0xa5d66b);
  p.Polygon({{150, 345}, {290, 325}, {300, 365}}, croc);  // tail
  p.Ellipse(385, 345, 120, 38, croc);
  p.Ellipse(380, 362, 95, 18, belly);
  for (float x = 300; x <= 460; x += 32) p.Polygon({{x, 312}, {x + 14, 296}, {x + 28, 312}}, Hex(0x2d6e2a));
  p.Polygon({{480, 330}, {640, 318}, {640, 336}, {490, 352}}, croc);  // upper jaw
  p.Polygon({{485, 356}, {630, 372}, {626, 386}, {480, 372}}, croc);  // lower jaw
  // Upper teeth have their tips at x + 6 and lower ones at x + 10, so the two rows interlock.
  for (float x = 500; x < 630; x += 18) {
    p.Polygon({{x, 336}, {x + 6, 350}, {x + 12, 334}}, Hex(0xffffff));
    p.Polygon({{x + 4, 372}, {x + 10, 358}, {x + 16, 373}}, Hex(0xffffff));
  }
  p.Circle(500, 318, 14, Hex(0xffffff));
  p.Circle(504, 318, 7, Hex(0x111111));
  for (float x : {340.0f, 430.0f}) p.Ellipse(x, 385, 14, 22, croc);  // legs
  return p;
}

Picture SharkReef() {
  Picture p(768, 432);
  p.VerticalGradient(Hex(0x0d6fa8), Hex(0x031d3b));
  for (int i = 0; i < 9; ++i) p.Circle(60.0f + i * 85, 400.0f - (i % 3) * 18, 46.0f + (i % 2) * 16, Hex(i % 2 ? 0xff6f91 : 0xffa94d));
  // Multiplying by 37 and wrapping at 200 scatters the bubbles the same way on each run: y is 60,
  // 97, 134 and so on, back to 82 at i = 6.
  for (int i = 0; i < 14; ++i) p.Circle(90.0f + i * 50, 60.0f + (i * 37) % 200, 5.0f + i % 4, Hex(0xbfe9ff, 0.7f));
  const Rgba shark = Hex(0x8fa3b3);
  p.Ellipse(380, 200, 170, 52, shark);
  p.Ellipse(390, 222, 140, 24, Hex(0xe6eef3));
  p.Polygon({{340, 152}, {380, 70}, {420, 156}}, shark);
  p.Polygon({{200, 200}, {120, 130}, {140, 200}, {120, 270}}, shark);
  p.Polygon({{420, 240}, {470, 300}, {480, 238}}, shark);
  p.Circle(500, 188, 9, Hex(0x111111));
  for (float x = 470; x < 540; x += 14) p.Polygon({{x, 222}, {x + 6, 212}, {x + 12, 222}}, Hex(0xffffff));
  return p;
}

Picture JungleKart() {
  Picture p(768, 432);
  p.VerticalGradient(Hex(0xffc46b), Hex(0x6bbf59), 0, 260);
  p.Polygon({{470, 260}, {600, 60}, {730, 260}}, Hex(0x5d4037));
  p.Polygon({{575, 100}, {600, 60}, {625, 100}}, Hex(0xff5722));
  p.Ellipse(600, 40, 40, 22, Hex(0x9e9e9e, 0.8f));
  p.VerticalGradient(Hex(0x2e7d32), Hex(0x1b5e20), 260, 432);
  p.Polygon({{330, 260}, {440, 260}, {700, 432}, {60, 432}}, Hex(0x8d6e63));
  // Dashes widen towards the viewer, from 10 pixels at i = 0 (380 to 390) to 26 at i = 4 (372 to
  // 398).
  for (int i = 0; i < 5; ++i) p.Rect(380.0f - i * 2, 280.0f + i * 30, 390.0f + i * 2, 296.0f + i * 30, Hex(0xffeb3b));
  // Spaced 80 apart but 120 wide, the bushes overlap into a hedge that hides the horizon and the
  // road's far end.
  for (int i = 0; i < 10; ++i) p.Ellipse(30.0f + i * 80, 250, 60, 34, Hex(i % 2 ? 0x388e3c : 0x43a047));
  p.Rect(300, 320, 470, 370, Hex(0xe53935));
  p.Polygon({{330, 320}, {360, 285}, {420, 285}, {440, 320}}, Hex(0xc62828));
  p.Circle(385, 280, 20, Hex(0xffeb3b));
  for (float x : {320.0f, 450.0f}) p.Circle(x, 375, 26, Hex(0x212121));
  return p;
}

Picture PelicanPost() {
  Picture p(768, 432);
  p.VerticalGradient(Hex(0x9be7ff), Hex(0xe1f5fe), 0, 300);
  Waves(p, 300, Hex(0x29b6f6), Hex(0xffffff));
  for (float x : {120.0f, 420.0f, 680.0f}) p.Ellipse(x, 305, 90, 22, Hex(0xe6c27a));
  for (int i = 0; i < 4; ++i) p.Ellipse(140.0f + i * 160, 80.0f + (i % 2) * 30, 60, 18, Hex(0xffffff, 0.9f));
  const Rgba white = Hex(0xfafafa);
  p.Ellipse(380, 190, 110, 50, white);
  p.Ellipse(330, 160, 130, 24, Hex(0xe0e0e0), -0.35f);  // wing
  p.Circle(480, 150, 34, white);
  p.Polygon({{500, 150}, {640, 170}, {500, 182}}, Hex(0xffa726));
  p.Circle(490, 142, 6, Hex(0x111111));
  p.Rect(430, 215, 510, 265, Hex(0xfff8e1));
  p.Polygon({{430, 215}, {470, 242}, {510, 215}}, Hex(0xd7ccc8));
  return p;
}

// Stacks rows of 4, 3, 2 and 1 from the bottom, filling left to right: 7 coins make two full rows.
// More than 10 still draws 10, and zero leaves the picture transparent.
Picture CoinPile(int coins) {
  Picture p(200, 160);
  const Rgba gold = Hex(0xffc107), rim = Hex(0xff8f00), shine = Hex(0xfff59d);
  const int perRow[] = {4, 3, 2, 1};
  int drawn = 0;
  for (int row = 0; row < 4 && drawn < coins; ++row)
    for (int i = 0; i < perRow[row] && drawn < coins; ++i, ++drawn) {
      // Centres the row on x = 100: four coins sit at 40, 80, 120 and 160, three at 60, 100 and
      // 140.
      const float x = 100 + (i - (perRow[row] - 1) / 2.0f) * 40, y = 130.0f - row * 30;
      p.Ellipse(x, y, 24, 14, rim);
      // Raised 4 pixels over the rim colour, so a strip of rim stays visible below as the coin's
      // thickness.
      p.Ellipse(x, y - 4, 24, 14, gold);
      p.Ellipse(x - 6, y - 7, 8, 4, shine);
    }
  return p;
}

Picture Fireball() {
  Picture p(200, 200);
  // The tail goes first so that the ball covers its upper end. The circles that follow shrink and
  // drift up and to the right, away from the tail.
  p.Ellipse(70, 130, 70, 30, Hex(0xff7043, 0.6f), -0.8f);
  p.Circle(110, 90, 62, Hex(0xff5722));
  p.Circle(115, 86, 44, Hex(0xffa000));
  p.Circle(120, 80, 24, Hex(0xfff176));
  return p;
}

Picture Projectile() {
  Picture p(200, 200);
  p.Circle(100, 112, 62, Hex(0x37474f));
  p.Circle(80, 92, 16, Hex(0x90a4ae));
  p.Rect(92, 36, 108, 56, Hex(0x795548));
  p.Circle(112, 30, 12, Hex(0xffca28));
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  std::vector<std::pair<std::string, Picture>> pictures = {
      {"promo_crocodile_coast", CrocodileCoast()}, {"promo_shark_reef", SharkReef()},
      {"promo_jungle_kart", JungleKart()},         {"promo_pelican_post", PelicanPost()},
  };
  // The count is taken before the loop because the loop appends to the same vector; testing size()
  // instead would make icons of icons without end. Side 216 is half of 432, so an icon pixel
  // averages exactly 2x2 source pixels.
  for (size_t i = 0, promos = pictures.size(); i < promos; ++i)  // each entry's square icon
    pictures.emplace_back(pictures[i].first + "_icon", pictures[i].second.Icon(216));
  // Added after the icon loop, so these pictures get no icon.
  pictures.insert(pictures.end(), {
      {"coins_pack_0", CoinPile(2)},               {"coins_pack_1", CoinPile(4)},
      {"coins_pack_2", CoinPile(7)},               {"coins_pack_3", CoinPile(10)},
      {"attack_fireball", Fireball()},             {"attack_projectile", Projectile()},
  });
  std::ofstream manifest(dir / "manifest.txt");
  for (const auto& [name, picture] : pictures) {
    if (!picture.Save((dir / (name + ".png")).string())) {
      std::fprintf(stderr, "make_pictures: cannot write %s\n", name.c_str());
      return 1;
    }
    // Written only after the PNG was saved, so a run that stops early lists just the pictures
    // finished by then.
    manifest << name << "\n";
  }
  return manifest ? 0 : 1;
}

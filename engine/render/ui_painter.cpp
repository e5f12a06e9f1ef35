/*
 * Draws the UI's graphics into an ImGui draw list. LoadFonts fills the two face lists once an
 * ImGui context exists, and must run before text is painted. Paint then walks the event system's
 * draw order, converts each visible rectangle to top-left coordinates, folds group alpha into the
 * colour and hands over to the painter for that graphic's type. Images choose between a picture
 * and a sprite style, while text is wrapped here before it is aligned, so ImGui receives finished
 * lines.
 */
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/painter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/minimap.h"
#include "engine/ui/rect_transform.h"

namespace engine::gl {
namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Must stay in ascending order: Pick returns the first face that is big enough.
constexpr float kFontSizes[] = {16.0f, 24.0f, 36.0f, 54.0f, 80.0f};
constexpr float kLineSpacing = 1.15f;  // line height as a multiple of the font size

// Latin with accents, typographic punctuation, arrows, stars and check marks.
const ImWchar kGlyphs[] = {0x0020, 0x017F, 0x2010, 0x205E, 0x20AC, 0x20AC, 0x2190, 0x21FF,
                           0x2600, 0x26FF, 0x2713, 0x2718, 0};
// Used from 54 pixels up, where glyphs take much more atlas space; arrows, stars, check marks and
// the euro sign are left out. ImGui keeps the pointer to these ranges until the atlas is built, so
// they need static storage.
const ImWchar kLargeGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x2026, 0};

ImU32 ToU32(const Color& c) {
  auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A button's look for its state, applied to the graphic on the button's own object.
Color Tinted(const GameObject& go, Color c) {
  // A Button takes precedence over a Toggle on the same object. Disabled wins over pressed, and
  // pressed over hovered; a Toggle has no look here beyond disabled.
  auto* button = go.GetComponent<Button>();
  auto* toggle = button ? nullptr : go.GetComponent<Toggle>();
  if (!button && !toggle) return c;
  bool interactable = (button ? button->interactable : toggle->interactable) && CanvasGroup::EffectiveInteractable(go);
  if (!interactable) return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a * 0.6f};
  if (button && button->pressed()) return {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
  if (button && button->hovered()) {
    // Moves a channel 15% of the way to white, so 0.4 becomes 0.49 and 1 stays 1.
    auto lift = [](float v) { return v + (1.0f - v) * 0.15f; };
    return {lift(c.r), lift(c.g), lift(c.b), c.a};
  }
  return c;
}

// A rectangle (textured or flat) cut to the part a radial fill has reached: a fan from the
// centre, starting at the bottom and running clockwise.
void RadialFill(ImDrawList* list, ImVec2 min, ImVec2 max, float fill, ImU32 col, ImTextureID tex, bool textured) {
  if (fill <= 0.0f) return;
  ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
  float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
  if (hw <= 0.0f || hh <= 0.0f) return;
  float end = fill * 2.0f * math::kPi;
  std::vector<float> angles;
  constexpr int kSteps = 72;
  // The steps are spread over the filled angle, not the full turn.
  for (int i = 0; i <= kSteps; ++i) angles.push_back(end * float(i) / float(kSteps));
  // The corners, so the fan's outline follows the rectangle exactly.
  for (auto [dx, dy] : {std::pair{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}}) {
    // Inverse of `at` below: angle 0 points straight down and angles grow clockwise on screen. In
    // a square the bottom-left corner lies at 45 degrees, so a quarter fill includes that corner
    // alone.
    float a = std::atan2(-dx, dy);
    if (a < 0.0f) a += 2.0f * math::kPi;
    if (a < end) angles.push_back(a);
  }
  // The corners were appended last, and neighbouring angles become triangles, so the fan needs
  // them in order.
  std::sort(angles.begin(), angles.end());
  auto at = [&](float a) {
    float dx = -std::sin(a), dy = std::cos(a);  // screen y grows downwards
    // Stretches the ray until it meets the nearer side; a side it runs parallel to counts as
    // infinitely far away.
    float s = std::min(std::abs(dx) > 1e-6f ? hw / std::abs(dx) : FLT_MAX, std::abs(dy) > 1e-6f ? hh / std::abs(dy) : FLT_MAX);
    return ImVec2{c.x + dx * s, c.y + dy * s};
  };
  auto uv = [&](ImVec2 p) {
    if (!textured) return ImGui::GetFontTexUvWhitePixel();
    return ImVec2{(p.x - min.x) / (max.x - min.x), (p.y - min.y) / (max.y - min.y)};
  };
  if (textured) list->PushTextureID(tex);
  size_t tris = angles.size() - 1;
  // The reserved counts must match the writes exactly: three unshared vertices and three indices
  // per triangle.
  list->PrimReserve(int(tris * 3), int(tris * 3));
  for (size_t i = 0; i < tris; ++i) {
    ImVec2 a = at(angles[i]), b = at(angles[i + 1]);
    for (ImVec2 p : {c, a, b}) {
      // The index has to be written first, because PrimWriteVtx advances _VtxCurrentIdx.
      list->PrimWriteIdx(ImDrawIdx(list->_VtxCurrentIdx));
      list->PrimWriteVtx(p, uv(p), col);
    }
  }
  if (textured) list->PopTextureID();
}

// Points into the caller's text without owning it, so the string must outlive the lines and stay
// unchanged.
struct Line {
  const char* begin;
  const char* end;
};

// Past one UTF-8 character (its continuation bytes are 10xxxxxx).
const char* NextChar(const char* p, const char* end) {
  // The first step is unconditional, so p must be before end.
  ++p;
  while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
  return p;
}

// Breaks at new lines and wherever a line would pass `width` (0: never).
std::vector<Line> WrapLines(const ImFont* font, float pixels, const char* text, const char* end, float width) {
  std::vector<Line> lines;
  float scale = pixels / font->FontSize;
  const char* s = text;
  while (true) {
    const char* nl = static_cast<const char*>(std::memchr(s, '\n', size_t(end - s)));
    const char* lineEnd = nl ? nl : end;
    const char* p = s;
    // Keeps blank lines: "a\n\nb" yields three lines, and a trailing newline yields an empty last
    // one.
    if (p == lineEnd) lines.push_back({p, p});
    while (p < lineEnd) {
      const char* brk = width > 0.0f ? font->CalcWordWrapPositionA(scale, p, lineEnd, width) : lineEnd;
      // When not even one character fits, one is taken anyway; without this the loop would not
      // advance.
      if (brk <= p) brk = NextChar(p, lineEnd);
      // Blanks at a break are left out of the line so they do not shift centred or right-aligned
      // text, and are skipped before the next line starts.
      const char* trimmed = brk;
      while (trimmed > p && (trimmed[-1] == ' ' || trimmed[-1] == '\t')) --trimmed;
      lines.push_back({p, trimmed});
      p = brk;
      while (p < lineEnd && (*p == ' ' || *p == '\t')) ++p;
    }
    if (!nl) break;
    s = nl + 1;
  }
  return lines;
}

}  // namespace

void UiPainter::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  auto load = [&](const char* path, std::vector<Face>& out) {
    if (!std::filesystem::exists(path)) {
      Log::Warningf("render: font {} is missing; using the built-in font", path);
      return;
    }
    for (float size : kFontSizes) {
      ImFontConfig cfg;
      cfg.OversampleH = size >= 36.0f ? 1 : 2;
      cfg.OversampleV = 1;
      cfg.PixelSnapH = true;
      if (ImFont* f = io.Fonts->AddFontFromFileTTF(path, size, &cfg, size >= 54.0f ? kLargeGlyphs : kGlyphs))
        out.push_back({size, f});
    }
  };
  load(kRegularFont, regular_);
  load(kBoldFont, bold_);
  // Regular has to be settled first because bold falls back to it. Afterwards neither list is
  // empty, which Pick relies on.
  if (regular_.empty()) regular_.push_back({13.0f, io.Fonts->AddFontDefault()});
  if (bold_.empty()) bold_ = regular_;
  io.FontDefault = regular_.front().font;
}

const UiPainter::Face& UiPainter::Pick(bool bold, float pixels) const {
  // A request for 26 pixels needs at least 23.4 and gets the 24 face, slightly enlarged; 27 needs
  // 24.3 and gets 36. Beyond the largest face, that one is scaled up.
  const std::vector<Face>& faces = bold ? bold_ : regular_;
  // The smallest face at least about this big: scaling down stays sharp.
  for (const Face& f : faces)
    if (f.size >= pixels * 0.9f) return f;
  return faces.back();
}

void UiPainter::Paint(ImDrawList* list, float screenHeight, const TextureLookup& textures) {
  for (Graphic* g : EventSystem::DrawOrder()) {
    auto* rt = g->GetComponent<RectTransform>();
    if (!rt) continue;
    // On a screen 1080 high, a rectangle at y = 100 with height 50 ends up spanning 930 to 980
    // from the top.
    Rect r = rt->ScreenRect();
    if (r.width <= 0.0f || r.height <= 0.0f) continue;
    // Bottom-left origin to ImGui's top-left.
    ImVec2 min{r.x, screenHeight - (r.y + r.height)}, max{r.x + r.width, screenHeight - r.y};
    const GameObject& go = g->gameObject();
    Color c = g->color;
    c.a *= CanvasGroup::EffectiveAlpha(go);
    if (c.a <= 0.0f) continue;
    // Button tints reach images and raw images; text and minimaps take the plain colour. Graphics
    // of other types draw nothing.
    if (auto* img = dynamic_cast<Image*>(g)) PaintImage(list, *img, min, max, Tinted(go, c), textures);
    else if (auto* raw = dynamic_cast<RawImage*>(g)) PaintRawImage(list, *raw, min, max, Tinted(go, c), textures);
    else if (auto* text = dynamic_cast<Text*>(g)) PaintText(list, *text, min, max, c);
    else if (auto* map = dynamic_cast<Minimap*>(g)) PaintMinimap(list, *map, min, max, c);
  }
}

void UiPainter::PaintImage(ImDrawList* list, const Image& img, ImVec2 min, ImVec2 max, const Color& color,
                           const TextureLookup& textures) {
  ImTextureID tex{};
  Vector2 texSize{0.0f};
  bool textured = !img.sprite.empty() && textures(img.sprite, &tex, &texSize);
  Color c = color;
  float rounding = 0.0f;
  // A named sprite without a picture takes its registered style; an empty name stays a
  // square-cornered rectangle in the image's colour.
  if (!textured && !img.sprite.empty()) {
    SpriteStyle style = Painter::SpriteStyleFor(img.sprite);
    c = Mul(c, style.color);
    rounding = std::clamp(style.cornerRadius, 0.0f, 0.5f) * std::min(max.x - min.x, max.y - min.y);
  }
  if (textured && img.preserveAspect && texSize.x > 0.0f && texSize.y > 0.0f) {
    // Fits the picture inside and centres it: 100 by 50 in a 200 by 200 box scales by 2 to 200 by
    // 100, with 50 pixels free above and below. max is derived from the moved min, so their order
    // matters.
    float w = max.x - min.x, h = max.y - min.y;
    float s = std::min(w / texSize.x, h / texSize.y);
    ImVec2 size{texSize.x * s, texSize.y * s};
    min = {min.x + (w - size.x) * 0.5f, min.y + (h - size.y) * 0.5f};
    max = {min.x + size.x, min.y + size.y};
  }
  ImU32 col = ToU32(c);
  // Turned about its upright (the tutorial's bubble pointing the other way), a picture shows mirrored.
  const bool mirrored = img.gameObject().transform().right().x < 0.0f;
  const ImVec2 uv0{mirrored ? 1.0f : 0.0f, 0.0f}, uv1{mirrored ? 0.0f : 1.0f, 1.0f};
  auto full = [&] {
    if (textured) list->AddImageRounded(tex, min, max, uv0, uv1, col, rounding);
    else list->AddRectFilled(min, max, col, rounding);
  };
  float fill = img.fillAmount();
  if (img.type != Image::Type::Filled || fill >= 1.0f) return full();
  if (fill <= 0.0f) return;
  switch (img.fillMethod) {
    case Image::FillMethod::Horizontal:
      // Clipping instead of narrowing the rectangle keeps the picture unstretched. The final true
      // intersects with the clip already in force, and each push needs its pop.
      list->PushClipRect(min, {min.x + (max.x - min.x) * fill, max.y}, true);
      full();
      list->PopClipRect();
      break;
    case Image::FillMethod::Vertical:
      // Fills from the bottom up: at 0.3 of a 100 pixel height, the clip starts 70 pixels below
      // the top.
      list->PushClipRect({min.x, max.y - (max.y - min.y) * fill}, max, true);
      full();
      list->PopClipRect();
      break;
    case Image::FillMethod::Radial360: RadialFill(list, min, max, fill, col, tex, textured); break;
  }
}

void UiPainter::PaintRawImage(ImDrawList* list, const RawImage& img, ImVec2 min, ImVec2 max, const Color& c,
                              const TextureLookup& textures) {
  ImTextureID tex{};
  // Needed for the lookup call but otherwise unread: the picture is stretched over the whole
  // rectangle.
  Vector2 size{0.0f};
  // Without its picture (not downloaded yet) it shows as a plain panel of its colour.
  if (!img.texture.empty() && textures(img.texture, &tex, &size)) list->AddImage(tex, min, max, {0, 0}, {1, 1}, ToU32(c));
  else list->AddRectFilled(min, max, ToU32(c));
}

void UiPainter::PaintText(ImDrawList* list, const Text& text, ImVec2 min, ImVec2 max, const Color& c) {
  if (text.text.empty()) return;
  const Canvas* canvas = Canvas::Of(text.gameObject());
  // Sizes below 1 count as 1, and text outside a canvas is left unscaled.
  float pixels = float(std::max(text.fontSize, 1)) * (canvas ? canvas->scaleFactor() : 1.0f);
  const Face& face = Pick(text.bold, pixels);
  const char* begin = text.text.data();
  const char* end = begin + text.text.size();
  float width = max.x - min.x, height = max.y - min.y;
  std::vector<Line> lines = WrapLines(face.font, pixels, begin, end, width);

  float lineHeight = pixels * kLineSpacing;
  float total = lineHeight * float(lines.size());
  // Depends on the enum running row by row: value 5 gives column 2 and row 1, the middle right.
  int a = static_cast<int>(text.alignment);
  int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
  // Text taller than its rectangle is not clipped here; centred, it spills over both edges.
  float y = row == 0 ? min.y : row == 1 ? min.y + (height - total) * 0.5f : max.y - total;
  // Splits the extra line spacing evenly above and below the glyphs: 20 pixel text has 23 pixel
  // lines and starts 1.5 lower.
  y += (lineHeight - pixels) * 0.5f;
  ImU32 col = ToU32(c);
  for (const Line& line : lines) {
    float w = face.font->CalcTextSizeA(pixels, FLT_MAX, 0.0f, line.begin, line.end).x;
    float x = column == 0 ? min.x : column == 1 ? min.x + (width - w) * 0.5f : max.x - w;
    // Whole pixels keep glyphs crisp. y itself stays unrounded, so the rounding does not add up
    // over many lines.
    list->AddText(face.font, pixels, {std::round(x), std::round(y)}, col, line.begin, line.end);
    y += lineHeight;
  }
}

// The disc in the graphic's colour, a rim, then the dots; the centre's own marker is an arrow
// pointing where the view looks.
void UiPainter::PaintMinimap(ImDrawList* list, const Minimap& map, ImVec2 min, ImVec2 max, const Color& c) {
  const ImVec2 mid{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
  const float radius = std::min(max.x - min.x, max.y - min.y) * 0.5f;
  if (radius <= 2.0f) return;
  list->AddCircleFilled(mid, radius, ToU32(c), 48);
  Color rim = map.rimColor;
  // The graphic's alpha also scales the rim and dots, so the whole map fades together.
  rim.a *= c.a;
  list->AddCircle(mid, radius, ToU32(rim), 48, std::max(1.5f, radius * 0.03f));
  const float dot = std::max(2.5f, radius * 0.055f);
  for (const Minimap::Dot& d : map.Dots()) {
    Color col = d.color;
    col.a *= c.a;
    // Dot positions are fractions of the radius with y upwards: (0.5, 0.5) at radius 100 lands 50
    // pixels right of the middle and 50 above it.
    const ImVec2 at{mid.x + d.at.x * radius, mid.y - d.at.y * radius};
    const float r = dot * d.size;
    if (d.centre) {
      // The arrow is drawn pointing up the screen with no rotation applied, its tip 1.6 times r
      // above the position.
      list->AddTriangleFilled({at.x, at.y - r * 1.6f}, {at.x - r, at.y + r}, {at.x + r, at.y + r}, ToU32(col));
      continue;
    }
    list->AddCircleFilled(at, r, ToU32(col), 12);
    list->AddCircle(at, r, IM_COL32(0, 0, 0, int(160 * col.a)), 12, 1.0f);
  }
}

}  // namespace engine::gl

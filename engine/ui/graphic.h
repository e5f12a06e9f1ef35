// Graphics: the visible widgets. Image (a named sprite or a flat colour, with a fill amount
// for bars), RawImage (a picture loaded at run time, by texture name) and Text. Painting
// lives in engine/render; these only hold what is to be drawn and take pointer hits.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  static Color Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
  }
  bool operator==(const Color&) const = default;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

class Image final : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::string sprite;  // a sprite name; empty draws a flat colour
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float f);  // clamped to 0..1

 private:
  float fillAmount_ = 1.0f;
};

class RawImage final : public Graphic {
 public:
  std::string texture;  // a texture registered with the painter by name (downloaded pictures)
};

class Text final : public Graphic {
 public:
  enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                     LowerLeft, LowerCenter, LowerRight };
  std::string text;
  int fontSize = 24;  // canvas units
  Align alignment = Align::MiddleCenter;
  bool bold = false;

  Text() { raycastTarget = false; }
};

}  // namespace engine

// Private to the desktop: paints the retained widget tree (every shown graphic, in the event
// system's draw order) into a Dear ImGui draw list — images with fill amounts, sprites as
// rounded panels or registered pictures, raw images, texts, minimaps, button tints and
// canvas-group alpha. It only draws; clicks are the event system's. Fonts live in the ImGui context.
#pragma once

#include <imgui.h>

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Graphic;
class Image;
class Minimap;
class RawImage;
class Text;
struct Color;

namespace gl {

// Finds a registered picture's texture and pixel size; false when there is none.
using TextureLookup = std::function<bool(std::string_view name, ImTextureID* id, Vector2* size)>;

class UiPainter {
 public:
  // Adds the UI fonts to the current ImGui context's atlas (before the atlas is uploaded).
  void LoadFonts();
  // Paints the widgets of a screen of this height (pixels) into `list`.
  void Paint(ImDrawList* list, float screenHeight, const TextureLookup& textures);

 private:
  struct Face {
    float size;
    ImFont* font;
  };
  const Face& Pick(bool bold, float pixels) const;
  void PaintImage(ImDrawList* list, const Image& img, ImVec2 min, ImVec2 max, const Color& c,
                  const TextureLookup& textures);
  void PaintRawImage(ImDrawList* list, const RawImage& img, ImVec2 min, ImVec2 max, const Color& c,
                     const TextureLookup& textures);
  void PaintText(ImDrawList* list, const Text& text, ImVec2 min, ImVec2 max, const Color& c);
  void PaintMinimap(ImDrawList* list, const Minimap& map, ImVec2 min, ImVec2 max, const Color& c);

  std::vector<Face> regular_, bold_;
};

}  // namespace gl
}  // namespace engine

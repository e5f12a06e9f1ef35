// Painter: what the UI painter knows by name — pictures (RawImage textures, or sprites with
// a picture) and the flat look of sprites without one. Registration needs no window, so
// game and content may register at any time; the desktop uploads pictures when it draws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

struct PainterTexture {
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
  int width = 0;
  int height = 0;
  uint64_t version = 0;       // bumped on every re-registration
};

struct SpriteStyle {
  Color color = Color::White();  // multiplied by the image's colour
  float cornerRadius = 0.2f;     // fraction of the shorter side, 0..0.5
};

class Painter {
 public:
  // A picture by name (width * height RGBA pixels); replaces one of the same name. False,
  // and nothing kept, for an empty picture or one past 8192 pixels a side.
  static bool RegisterTexture(const std::string& name, const uint8_t* rgba, int width, int height);
  static void UnregisterTexture(std::string_view name);
  static const PainterTexture* FindTexture(std::string_view name);

  // How a sprite without a picture looks.
  static void RegisterSprite(const std::string& name, SpriteStyle style);
  // The registered style, or the default (a plain rounded panel) for an unknown name.
  static SpriteStyle SpriteStyleFor(std::string_view name);

  // Registers every picture named in DIR/manifest.txt (one name a line, DIR/<name>.png) as a
  // texture of that name; returns how many. Pictures that do not decode are skipped with a log line.
  static int LoadPictureFolder(const std::string& dir);
  // The generated pictures' folder: "pictures" beside the program, else `compiledIn`; "" if neither.
  static std::string FindPictureFolder(std::string_view compiledIn);

  static void Clear();  // tests
};

}  // namespace engine

#include "engine/render/painter.h"

#include <map>

namespace engine {
namespace {

struct Registry {
  std::map<std::string, PainterTexture, std::less<>> textures;
  std::map<std::string, SpriteStyle, std::less<>> sprites;
  uint64_t nextVersion = 1;
};

Registry& R() {
  static Registry r;
  return r;
}

}  // namespace

bool Painter::RegisterTexture(const std::string& name, const uint8_t* rgba, int width, int height) {
  constexpr int kMaxSide = 8192;
  if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  PainterTexture t;
  t.rgba.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
  t.width = width;
  t.height = height;
  t.version = R().nextVersion++;
  R().textures[name] = std::move(t);
  return true;
}

void Painter::UnregisterTexture(std::string_view name) {
  if (auto it = R().textures.find(name); it != R().textures.end()) R().textures.erase(it);
}

const PainterTexture* Painter::FindTexture(std::string_view name) {
  auto it = R().textures.find(name);
  return it == R().textures.end() ? nullptr : &it->second;
}

void Painter::RegisterSprite(const std::string& name, SpriteStyle style) { R().sprites[name] = style; }

SpriteStyle Painter::SpriteStyleFor(std::string_view name) {
  auto it = R().sprites.find(name);
  return it == R().sprites.end() ? SpriteStyle{} : it->second;
}

void Painter::Clear() {
  R().textures.clear();
  R().sprites.clear();
}

}  // namespace engine

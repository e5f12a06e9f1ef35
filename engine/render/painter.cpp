/*
 * Keeps the process-wide tables of pictures and sprite styles that the UI looks up by name, and
 * fills the picture table from a folder of PNG files. LoadPictureFolder() reads the manifest,
 * decodes each file and passes the pixels to RegisterTexture(), which stores its own copy under a
 * new version number.
 */
#include "engine/render/painter.h"

#include <filesystem>
#include <fstream>

#include <stb_image.h>

#include "engine/core/log.h"

#include <map>

namespace engine {
namespace {

struct Registry {
  // std::less<> lets a string_view be looked up without first building a string.
  std::map<std::string, PainterTexture, std::less<>> textures;
  std::map<std::string, SpriteStyle, std::less<>> sprites;
  // One counter serves all names and Clear() leaves it running, so a picture registered again
  // under an old name still gets a new number. Zero stays the mark of an unregistered
  // PainterTexture.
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
  // The pointer goes into the map's own node: adding other names leaves it valid, but
  // unregistering this name or calling Clear() ends it.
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

namespace {
constexpr int kMaxPictureSide = 4096;
}

int Painter::LoadPictureFolder(const std::string& dir) {
  std::ifstream manifest(std::filesystem::path(dir) / "manifest.txt");
  int loaded = 0;
  // Without a manifest the first read fails and the result is 0.
  for (std::string name; std::getline(manifest, name);) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) continue;
    const std::string file = (std::filesystem::path(dir) / (name + ".png")).string();
    int w = 0, h = 0, channels = 0;
    // Reads only the file's header, so an oversized picture is turned down before its pixels are
    // decoded.
    if (!stbi_info(file.c_str(), &w, &h, &channels) || w > kMaxPictureSide || h > kMaxPictureSide) {
      Log::Info("pictures: skipping " + file);
      continue;
    }
    // The 4 asks for RGBA whatever the file holds; channels receives the file's own count.
    unsigned char* rgba = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!rgba) {
      Log::Info("pictures: cannot decode " + file);
      continue;
    }
    if (RegisterTexture(name, rgba, w, h)) ++loaded;
    stbi_image_free(rgba);
  }
  return loaded;
}

std::string Painter::FindPictureFolder(std::string_view compiledIn) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // The manifest is what is tested, so a pictures folder without one is passed over in favour of
  // compiledIn.
  if (!ec && std::filesystem::exists(exe.parent_path() / "pictures" / "manifest.txt"))
    return (exe.parent_path() / "pictures").string();
  if (std::filesystem::exists(std::filesystem::path(compiledIn) / "manifest.txt")) return std::string(compiledIn);
  return {};
}

}  // namespace engine

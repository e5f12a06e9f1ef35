/*
 * Works out the minimap's dots from a shared list of enabled markers and a shared table of tag
 * tints. Markers join and leave the list as they are enabled and disabled. Dots() resolves the
 * centre and the view's yaw, filters markers by tag and range, and places the rest on the disc.
 */
#include "engine/ui/minimap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

std::vector<MinimapMarker*>& Registry() {
  static std::vector<MinimapMarker*> markers;
  return markers;
}

std::vector<std::pair<std::string, Color>>& Tints() {
  static std::vector<std::pair<std::string, Color>> tints;
  return tints;
}

}  // namespace

void MinimapMarker::OnEnable() { Registry().push_back(this); }

void MinimapMarker::OnDisable() { std::erase(Registry(), this); }

const std::vector<MinimapMarker*>& MinimapMarker::All() { return Registry(); }

void Minimap::SetTagTint(const std::string& tag, const Color& tint) {
  for (auto& [t, c] : Tints())
    if (t == tag) {
      c = tint;
      return;
    }
  Tints().emplace_back(tag, tint);
}

std::optional<Color> Minimap::TagTint(const std::string& tag) {
  for (const auto& [t, c] : Tints())
    if (t == tag) return c;
  return std::nullopt;
}

void Minimap::ClearTagTints() { Tints().clear(); }

Transform* Minimap::Centre() const {
  if (Transform* t = centre.get()) return t;
  GameObject* go = GameObject::FindWithTag(centreTag);
  return go ? &go->transform() : nullptr;
}

float Minimap::ViewYaw() const {
  Transform* t = view.get();
  if (!t)
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) t = &cam->transform();
  if (!t) return 0.0f;
  const Vector3 f = t->forward();
  // x goes first so that looking along +z gives 0 and along +x gives 90 degrees.
  return std::atan2(f.x, f.z) * math::kRad2Deg;
}

bool Minimap::Shows(const std::string& tag) const {
  return tags.empty() || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::vector<Minimap::Dot> Minimap::Dots() const {
  std::vector<Dot> dots;
  const Transform* middle = Centre();
  // Without the range test, zero would divide by zero below and a negative range would mirror the
  // disc.
  if (!middle || range <= 0.0f) return dots;
  const Vector3 origin = middle->position();
  const float yaw = ViewYaw() * math::kDeg2Rad;
  // With yaw 90 (looking along +x) and range 60, a marker 30 m along +x lands at (0, 0.5):
  // straight up, halfway to the rim.
  const float s = std::sin(yaw), c = std::cos(yaw);
  for (MinimapMarker* m : MinimapMarker::All()) {
    const std::string& tag = m->tag();
    if (!Shows(tag)) continue;
    // A marker on a child of the centre counts as its own too, and is pinned to the middle even
    // when out of range.
    const bool own = &m->transform() == middle || m->transform().IsChildOf(*middle);
    const Vector3 d = m->transform().position() - origin;
    // Onto the view's right (x) and forward (y) axes on the ground.
    const Vector2 at{(d.x * c - d.z * s) / range, (d.x * s + d.z * c) / range};
    if (!own && at.x * at.x + at.y * at.y > 1.0f) continue;
    Dot dot{tag, TagTint(tag).value_or(m->color), own ? Vector2{0.0f, 0.0f} : at, m->size, own};
    if (own)
      dots.insert(dots.begin(), std::move(dot));
    else
      dots.push_back(std::move(dot));
  }
  return dots;
}

}  // namespace engine

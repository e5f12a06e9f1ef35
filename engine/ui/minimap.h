// The minimap overlay: a HUD disc that shows, seen from above, the marked objects around a
// centre object, turned with the view's yaw so that up on the disc is where the camera looks.
// Markers are components on the objects they stand for; a tag may tint all of its markers.
// Dots are worked out when asked (painting, the console), never per frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace engine {

class MinimapMarker final : public Component {
 public:
  Color color = Color::White();  // unless the object's tag has a tint
  float size = 1.0f;             // dot size relative to the disc's standard dot

  void OnEnable() override;
  void OnDisable() override;

  // Enabled markers in the order they were enabled.
  static const std::vector<MinimapMarker*>& All();
};

class Minimap final : public Graphic {
 public:
  struct Dot {
    std::string tag;
    Color color;
    Vector2 at;  // on the disc: -1..1 each way, +y towards where the view looks
    float size = 1.0f;
    bool centre = false;  // the centre object's own marker
  };

  Ref<Transform> centre;            // whose surroundings; the object tagged centreTag when empty
  std::string centreTag = "Player";
  Ref<Transform> view;              // whose yaw turns the disc; the object tagged "MainCamera" when empty
  float range = 60.0f;              // metres from the centre to the rim
  std::vector<std::string> tags;    // tags shown; empty shows every marker
  Color rimColor = Color::Hex(0xffffff, 0.8f);

  Minimap() { raycastTarget = false; }

  // The dots shown now, centre first; markers past the rim are left out.
  std::vector<Dot> Dots() const;

  static void SetTagTint(const std::string& tag, const Color& tint);
  static std::optional<Color> TagTint(const std::string& tag);
  static void ClearTagTints();  // tests

 private:
  Transform* Centre() const;
  float ViewYaw() const;  // degrees, 0 looking along +z
  bool Shows(const std::string& tag) const;
};

}  // namespace engine

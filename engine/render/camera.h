// Camera: a perspective view of the scene from its object (looking along +Z, +Y up), with a
// background colour and per-layer cull distances. The main camera is the first enabled
// camera on an active object tagged "MainCamera". Needs no window: culling for the
// visibility callbacks uses the same matrices the desktop renderer draws with.
#pragma once

#include <array>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/frustum.h"
#include "engine/ui/graphic.h"

namespace engine {

class MeshRenderer;

enum class DepthTextureMode { None, Depth };

class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;    // vertical, degrees
  float nearClipPlane = 0.3f;   // metres
  float farClipPlane = 1000.0f; // metres
  Color backgroundColor = Color{0.19f, 0.30f, 0.47f, 0.0f};
  // What shows where nothing is drawn: the background colour, or the sky with its sun (which
  // the distance fog then fades into).
  enum class ClearFlags { SolidColor, Skybox };
  ClearFlags clearFlags = ClearFlags::SolidColor;
  int cullingMask = -1;         // layers drawn and counted for visibility
  // Per layer: objects further than this are culled; 0 uses the far plane.
  std::array<float, 32> layerCullDistances{};
  bool layerCullSpherical = false;  // distance from the camera (true) or along its view axis
  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
  };

  // The screen is Screen::width() x Screen::height() pixels, origin bottom left.
  float aspect() const;
  Matrix4 worldToCameraMatrix() const;          // rotation and position only; scale ignored
  Matrix4 projectionMatrix(float aspectRatio) const;
  Matrix4 viewProjection(float aspectRatio) const { return projectionMatrix(aspectRatio) * worldToCameraMatrix(); }
  // x, y in screen pixels; z the distance in front of the camera along its view axis (metres).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  // The cull distance that applies to a layer (the far plane unless the layer sets a shorter one).
  float CullDistance(int layer) const;
  // Whether this camera sees the renderer: drawn layer, inside the frustum and the layer's distance.
  bool Sees(const MeshRenderer& r, const Frustum& frustum) const;
  // The same for a world box on a layer (`frustum` from this camera's viewProjection).
  bool Sees(int layer, const Bounds& worldBounds, const Frustum& frustum) const;
  // Everything the test above reads, taken once for a pass of many tests; it stays valid after
  // the camera moves, changes or goes.
  struct View {
    Frustum frustum;
    Vector3 eye{0.0f};
    Vector3 forward{0.0f, 0.0f, 1.0f};
    int cullingMask = -1;
    float farClipPlane = 1000.0f;
    bool spherical = false;
    std::array<float, 32> cullDistances{};
    float CullDistance(int layer) const;
    bool Sees(int layer, const Bounds& worldBounds) const;
  };
  View ViewFor(float aspectRatio) const;

  static Camera* main();
  // Every camera alive, in creation order.
  static const std::vector<Camera*>& All();

 private:
  View ViewWith(const Frustum& frustum) const;
};

}  // namespace engine

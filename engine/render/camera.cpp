/*
 * Turns a camera's Transform and lens settings into matrices, screen conversions and visibility
 * tests. Cameras enter a shared registry on construction and leave it on destruction. A box is
 * seen when its layer is in the mask, it meets the frustum and it lies within its layer's
 * distance. A View copies the settings and the eye position, so later changes to the camera do not
 * reach it.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layers.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/visibility_system.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
  static std::vector<Camera*> all;
  return all;
}

// A distance of 0 or less, or a layer outside 0 to 31, falls back to the far plane. With a far
// plane of 1000, a layer set to 200 gets 200 and one set to 5000 gets 1000.
float CullDistanceOf(const std::array<float, 32>& distances, float farClipPlane, int layer) {
  float d = layer >= 0 && layer < 32 ? distances[size_t(layer)] : 0.0f;
  return d > 0.0f ? std::min(d, farClipPlane) : farClipPlane;
}

}  // namespace

Camera::Camera() {
  Registry().push_back(this);
  VisibilitySystem::Install();
}

Camera::~Camera() { std::erase(Registry(), this); }

const std::vector<Camera*>& Camera::All() { return Registry(); }

Camera* Camera::main() {
  for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : go->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

float Camera::aspect() const { return float(Screen::width()) / float(Screen::height()); }

Matrix4 Camera::worldToCameraMatrix() const {
  // Built from position and rotation alone, so scale on the object or its parents does not distort
  // the view.
  Matrix4 world = glm::translate(Matrix4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(world);
}

Matrix4 Camera::projectionMatrix(float aspectRatio) const {
  // The clamps keep the matrix finite: near and far both set to 0 become 0.0001 and 0.0011.
  float nearP = std::max(nearClipPlane, 1e-4f);
  float farP = std::max(farClipPlane, nearP + 1e-3f);
  float fov = std::clamp(fieldOfView, 1e-2f, 179.0f) * math::kDeg2Rad;
  return glm::perspectiveLH_NO(fov, std::max(aspectRatio, 1e-4f), nearP, farP);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix(aspect()) * view;
  // Avoids a division by zero for a point level with the camera. A point behind it keeps its
  // negative w, which mirrors x and y; the returned z is then negative too.
  float w = std::abs(clip.w) > 1e-7f ? clip.w : 1e-7f;
  float x = (clip.x / w * 0.5f + 0.5f) * float(Screen::width());
  float y = (clip.y / w * 0.5f + 0.5f) * float(Screen::height());
  return {x, y, view.z};
}

Camera::Ray Camera::ScreenPointToRay(Vector2 screen) const {
  float nx = screen.x / float(Screen::width()) * 2.0f - 1.0f;
  float ny = screen.y / float(Screen::height()) * 2.0f - 1.0f;
  // Half the view's height at one unit ahead: a 90 degree field of view gives 1, so the top edge
  // of the screen maps to local y = 1.
  float t = std::tan(std::clamp(fieldOfView, 1e-2f, 179.0f) * math::kDeg2Rad * 0.5f);
  Vector3 local{nx * t * aspect(), ny * t, 1.0f};
  Quaternion rot = transform().rotation();
  // From the near plane, as a tap ray should not start inside the camera's own rig.
  return {transform().position() + rot * (local * nearClipPlane), glm::normalize(rot * local)};
}

float Camera::CullDistance(int layer) const { return CullDistanceOf(layerCullDistances, farClipPlane, layer); }

bool Camera::Sees(const MeshRenderer& r, const Frustum& frustum) const {
  return Sees(r.gameObject().layer(), r.bounds(), frustum);
}

bool Camera::Sees(int layer, const Bounds& b, const Frustum& frustum) const {
  // With no shorter limit and no spherical test, the frustum's own far plane does the distance
  // check.
  if (CullDistance(layer) >= farClipPlane && !layerCullSpherical)  // the common case, without the eye
    return LayerMask::Contains(cullingMask, layer) && frustum.Intersects(b);
  return ViewWith(frustum).Sees(layer, b);
}

Camera::View Camera::ViewFor(float aspectRatio) const { return ViewWith(Frustum::FromMatrix(viewProjection(aspectRatio))); }

Camera::View Camera::ViewWith(const Frustum& frustum) const {
  View v;
  v.frustum = frustum;
  v.eye = transform().position();
  v.forward = transform().forward();
  v.cullingMask = cullingMask;
  v.farClipPlane = farClipPlane;
  v.spherical = layerCullSpherical;
  v.cullDistances = layerCullDistances;
  return v;
}

float Camera::View::CullDistance(int layer) const { return CullDistanceOf(cullDistances, farClipPlane, layer); }

bool Camera::View::Sees(int layer, const Bounds& b) const {
  if (!LayerMask::Contains(cullingMask, layer)) return false;
  float dist = CullDistance(layer);
  if (dist >= farClipPlane && !spherical) return frustum.Intersects(b);
  // The far plane can be left out because dist never exceeds farClipPlane, so the distance tests
  // below are at least as strict.
  if (!frustum.IntersectsExcept(b, Frustum::kFar)) return false;
  if (spherical) return b.SqrDistance(eye) <= dist * dist;
  // Along the view axis: the box's nearest point must lie within the distance.
  float nearest = glm::dot(forward, b.center - eye) - glm::dot(glm::abs(forward), b.extents);
  // A box centred 12 ahead with a half-depth of 3 along the view has its nearest point at 9, so a
  // limit of 10 keeps it.
  return nearest <= dist;
}

}  // namespace engine

/*
 * Keeps the list of living renderers and answers where each one is, how large it is and whether it
 * is seen. The setters for height fields and meshes measure their data once and store the box, so
 * localBounds() never walks vertices; it only adds the centre offset, and bounds() carries the
 * result into the world. Visibility is either the flag kept for listened renderers or a test made
 * on request.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <limits>

#include "engine/render/visibility_system.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> all;
  return all;
}

uint64_t& RegistryVersion() {
  static uint64_t version = 0;
  return version;
}

Bounds BoundsOf(const std::vector<Vector3>& points) {
  if (points.empty()) return {};
  // The low corner starts at the largest float and the high one at the most negative, so the first
  // point replaces both.
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Vector3& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace

// Stores the pass count at birth: a renderer made after pass 7 holds 7, and without listeners it
// reports unseen until pass 8 has run.
MeshRenderer::MeshRenderer() : bornAfterPass_(VisibilitySystem::passes()) {
  Registry().push_back(this);
  ++RegistryVersion();
  VisibilitySystem::Install();
}

// Only the direct parent is tested as the common ancestor. Without a parent, or with `drawnOn`
// gone or outside that parent, the object's own matrix is used.
Matrix4 MeshRenderer::drawnMatrix() const {
  const Transform& own = transform();
  if (GameObject* on = drawnOn.get()) {
    const Transform* holder = own.parent();
    if (holder && on->transform().IsChildOf(*holder)) return on->transform().localToWorldMatrix() * drawnOffset;
  }
  return own.localToWorldMatrix();
}

bool MeshRenderer::isVisible() const {
  if (VisibilitySystem::Listened(*this)) return visible_;
  return bornAfterPass_ < VisibilitySystem::passes() && VisibilitySystem::SeenAtLastPass(*this);
}

MeshRenderer::~MeshRenderer() {
  std::erase(Registry(), this);
  ++RegistryVersion();
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }
uint64_t MeshRenderer::registryVersion() { return RegistryVersion(); }

void MeshRenderer::SetHeightField(HeightField field) {
  heightField_ = std::move(field);
  ++meshVersion_;
  if (!heightField_.valid()) {
    dataBounds_ = {};
    return;
  }
  // valid() guarantees at least four heights, so both iterators point at real elements.
  auto [lo, hi] = std::minmax_element(heightField_.heights.begin(), heightField_.heights.end());
  // Points enclose one cell fewer than their number: 5 columns at 2 m span 8 m.
  float w = float(heightField_.columns - 1) * heightField_.cellSize;
  float d = float(heightField_.rows - 1) * heightField_.cellSize;
  dataBounds_ = Bounds::FromMinMax({0.0f, *lo, 0.0f}, {w, *hi, d});
}

void MeshRenderer::SetMesh(TriangleMesh mesh) {
  mesh_ = std::move(mesh);
  ++meshVersion_;
  dataBounds_ = BoundsOf(mesh_.vertices);
}

// meshVersion() does not change here, and the bounds are read from the model itself.
void MeshRenderer::SetModel(std::shared_ptr<const Model> model) {
  model_ = std::move(model);
  shape = MeshShape::Model;
}

Bounds MeshRenderer::localBounds() const {
  switch (shape) {
    case MeshShape::Box: return {center, glm::abs(size) * 0.5f};
    case MeshShape::Sphere: return {center, Vector3(std::abs(radius))};
    case MeshShape::Capsule: {
      float r = std::abs(radius);
      // A capsule is never shorter than its two round ends: radius 0.5 with height 0.6 gives
      // max(0.5, 0.3) = 0.5.
      return {center, {r, std::max(r, std::abs(height) * 0.5f), r}};
    }
    case MeshShape::Plane: return {center, {std::abs(size.x) * 0.5f, 0.0f, std::abs(size.z) * 0.5f}};
    case MeshShape::HeightField:
    case MeshShape::TriangleMesh: return {dataBounds_.center + center, dataBounds_.extents};
    // Without a model the box shrinks to a point at the centre.
    case MeshShape::Model:
      return model_ ? Bounds{model_->bounds.center + center, model_->bounds.extents} : Bounds{center, Vector3(0.0f)};
  }
  return {};
}

Bounds MeshRenderer::bounds() const { return localBounds().Transformed(transform().localToWorldMatrix()); }

}  // namespace engine

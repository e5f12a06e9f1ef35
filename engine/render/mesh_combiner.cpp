#include "engine/render/mesh_combiner.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/render/gl_meshes.h"  // the CPU shape builders only; nothing here touches GL
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

constexpr const char* kCombinedName = "Combined mesh";

// Materials compare by value; colours are quantised so equal-looking parts merge.
using MaterialKey = std::tuple<int, int, int, int, int, bool>;
MaterialKey KeyOf(const MeshRenderer& r) {
  auto q = [](float v) { return static_cast<int>(std::lround(v * 1000.0f)); };
  return {q(r.color.r), q(r.color.g), q(r.color.b), q(r.color.a), r.textureIndex, r.castShadows};
}

// The shape's triangles in its own object's space (offset and size applied), or false.
bool ShapeTriangles(const MeshRenderer& r, gl::MeshData& out, Matrix4& shape) {
  shape = glm::translate(Matrix4(1.0f), r.center);
  switch (r.shape) {
    case MeshShape::Box: out = gl::BuildBox(); shape = glm::scale(shape, r.size); return true;
    case MeshShape::Sphere:
      out = gl::BuildSphere(32, 16);
      shape = glm::scale(shape, Vector3(std::abs(r.radius) * 2.0f));
      return true;
    case MeshShape::Capsule: out = gl::BuildCapsule(std::abs(r.radius), std::abs(r.height), 24, 8); return true;
    case MeshShape::Plane: out = gl::BuildPlane(); shape = glm::scale(shape, Vector3(r.size.x, 1.0f, r.size.z)); return true;
    case MeshShape::TriangleMesh: out = gl::BuildTriangleMesh(r.mesh()); return true;
    case MeshShape::HeightField: return false;  // already one mesh of its own
  }
  return false;
}

void Collect(Transform& t, std::vector<MeshRenderer*>& out) {
  if (!t.gameObject().activeSelf() || t.gameObject().name() == kCombinedName) return;
  for (MeshRenderer* r : t.gameObject().GetComponents<MeshRenderer>())
    if (r->enabled() && r->shape != MeshShape::HeightField) out.push_back(r);
  for (int i = 0; i < t.childCount(); ++i) Collect(*t.GetChild(i), out);
}

}  // namespace

int CombineMeshes(GameObject& root) {
  std::vector<MeshRenderer*> renderers;
  Collect(root.transform(), renderers);
  std::map<MaterialKey, std::vector<MeshRenderer*>> groups;
  for (MeshRenderer* r : renderers) groups[KeyOf(*r)].push_back(r);

  const Matrix4 toRoot = root.transform().worldToLocalMatrix();
  int made = 0;
  for (auto& [key, members] : groups) {
    if (members.size() < 2) continue;
    TriangleMesh mesh;
    for (MeshRenderer* r : members) {
      gl::MeshData data;
      Matrix4 shape;
      if (!ShapeTriangles(*r, data, shape)) continue;
      const Matrix4 m = toRoot * r->transform().localToWorldMatrix() * shape;
      const auto base = static_cast<uint32_t>(mesh.vertices.size());
      for (size_t v = 0; v + 5 < data.vertices.size(); v += 6)
        mesh.vertices.push_back(Vector3(m * Vector4(data.vertices[v], data.vertices[v + 1], data.vertices[v + 2], 1.0f)));
      for (uint32_t i : data.indices) mesh.indices.push_back(base + i);
      r->setEnabled(false);
    }
    GameObject* go = GameObject::Create(kCombinedName);
    go->transform().SetParent(&root.transform(), false);
    go->setLayer(root.layer());
    auto* combined = go->AddComponent<MeshRenderer>();
    combined->shape = MeshShape::TriangleMesh;
    combined->color = members.front()->color;
    combined->textureIndex = members.front()->textureIndex;
    combined->castShadows = members.front()->castShadows;
    combined->SetMesh(std::move(mesh));
    ++made;
  }
  return made;
}

}  // namespace engine

/*
 * Merges static parts by baking each one's placement into its vertices. Collect() walks the active
 * objects for enabled standard renderers, KeyOf() sorts them into groups, and ShapeTriangles()
 * supplies each member's triangles with the matrix that sizes them. CombineMeshes() moves these
 * into the root's space, appends them to one mesh per group and switches the sources off. Groups
 * of opaque models keep normals and per-vertex colours; the others keep positions only and take
 * their colour from the new renderer.
 */
#include "engine/render/mesh_combiner.h"

#include <map>
#include <tuple>
#include <vector>

#include "engine/render/gl_meshes.h"  // the CPU shape builders only; nothing here touches GL
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

constexpr const char* kCombinedName = "Combined mesh";

// Materials compare by value; colours are quantised so equal-looking parts merge. Models carry
// their colours per vertex, so opaque ones merge whatever their renderer's colour.
using MaterialKey = std::tuple<int, int, int, int, int, bool>;
// Quantised colours are not negative unless a channel is, so -1 keeps the model group apart from
// the colour groups.
constexpr int kModelGroup = -1;
MaterialKey KeyOf(const MeshRenderer& r) {
  // Steps of 0.001: 0.5001 and 0.5004 both become 500 and merge, while 0.5006 becomes 501 and does
  // not.
  auto q = [](float v) { return static_cast<int>(std::lround(v * 1000.0f)); };
  if (r.shape == MeshShape::Model && r.material == MeshMaterial::Standard && r.color.a >= 1.0f)
    return {kModelGroup, kModelGroup, kModelGroup, q(r.color.a), r.textureIndex, r.castShadows};
  return {q(r.color.r), q(r.color.g), q(r.color.b), q(r.color.a), r.textureIndex, r.castShadows};
}

// Three for position, three for normal, four for colour, in that order.
constexpr size_t kStride = 10;  // floats per vertex of the CPU shape builders

// The shape's triangles in its own object's space (offset and size applied), or false.
bool ShapeTriangles(const MeshRenderer& r, gl::MeshData& out, Matrix4& shape) {
  shape = glm::translate(Matrix4(1.0f), r.center);
  switch (r.shape) {
    case MeshShape::Box: out = gl::BuildBox(); shape = glm::scale(shape, r.size); return true;
    case MeshShape::Sphere:
      out = gl::BuildSphere(32, 16);
      // Scaled by the diameter, so the default radius of 0.5 gives a scale of 1.
      shape = glm::scale(shape, Vector3(std::abs(r.radius) * 2.0f));
      return true;
    // Built at its real size, because stretching a finished capsule would distort its round ends.
    case MeshShape::Capsule: out = gl::BuildCapsule(std::abs(r.radius), std::abs(r.height), 24, 8); return true;
    case MeshShape::Plane: out = gl::BuildPlane(); shape = glm::scale(shape, Vector3(r.size.x, 1.0f, r.size.z)); return true;
    case MeshShape::TriangleMesh: out = gl::BuildTriangleMesh(r.mesh()); return true;
    case MeshShape::Model:
      if (!r.model()) return false;
      out = gl::BuildModel(*r.model());
      return true;
    case MeshShape::HeightField: return false;  // already one mesh of its own
  }
  return false;
}

void Collect(Transform& t, std::vector<MeshRenderer*>& out) {
  // Skipping the combined name keeps a second run from merging earlier results again. An inactive
  // object hides its whole subtree.
  if (!t.gameObject().activeSelf() || t.gameObject().name() == kCombinedName) return;
  for (MeshRenderer* r : t.gameObject().GetComponents<MeshRenderer>())
    if (r->enabled() && r->shape != MeshShape::HeightField && r->material == MeshMaterial::Standard) out.push_back(r);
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
    // A lone renderer gains nothing from merging and stays enabled as it is.
    if (members.size() < 2) continue;
    const bool models = std::get<0>(key) == kModelGroup;
    TriangleMesh mesh;
    Model model;
    for (MeshRenderer* r : members) {
      gl::MeshData data;
      Matrix4 shape;
      if (!ShapeTriangles(*r, data, shape)) continue;
      // Applied right to left: the shape's size and offset, the part's place in the world, then
      // the root's space.
      const Matrix4 m = toRoot * r->transform().localToWorldMatrix() * shape;
      // The inverse transpose keeps normals perpendicular to the surface when the scale is uneven.
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
      const Vector4 tint{r->color.r, r->color.g, r->color.b, 1.0f};
      std::vector<Vector3>& positions = models ? model.positions : mesh.vertices;
      const auto base = static_cast<uint32_t>(positions.size());
      for (size_t v = 0; v + kStride <= data.vertices.size(); v += kStride) {
        const float* f = &data.vertices[v];
        positions.push_back(Vector3(m * Vector4(f[0], f[1], f[2], 1.0f)));
        if (!models) continue;
        model.normals.push_back(glm::normalize(normalMatrix * Vector3(f[3], f[4], f[5])));
        model.colors.push_back(Vector4(f[6], f[7], f[8], f[9]) * tint);
      }
      std::vector<uint32_t>& indices = models ? model.indices : mesh.indices;
      // A mirrored part turns its winding over; the combined mesh keeps its faces outwards.
      const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
      // Indices are shifted by the vertices already present: after a part with 24 vertices, the
      // next part's index 0 becomes 24. A mirrored part has its triangle 0, 1, 2 written as 0, 2,
      // 1.
      for (size_t t = 0; t + 2 < data.indices.size(); t += 3)
        for (size_t k : {size_t(0), mirrored ? size_t(2) : size_t(1), mirrored ? size_t(1) : size_t(2)})
          indices.push_back(base + data.indices[t + k]);
      // Reached only once the triangles are copied, so a part that yielded none keeps its own
      // renderer.
      r->setEnabled(false);
    }
    GameObject* go = GameObject::Create(kCombinedName);
    go->transform().SetParent(&root.transform(), false);
    go->setLayer(root.layer());
    auto* combined = go->AddComponent<MeshRenderer>();
    // Model colours already contain each renderer's tint, and a colour here would apply it twice:
    // 0.5 would end up as 0.25. Elsewhere the members agree to about 0.001, so the first speaks
    // for all.
    combined->color = models ? Color::White() : members.front()->color;
    combined->textureIndex = members.front()->textureIndex;
    combined->castShadows = members.front()->castShadows;
    if (models)
      combined->SetModel(ModelBuilder::Wrap(std::move(model)));
    else {
      // SetMesh() leaves the shape alone, unlike SetModel(), so it is set here.
      combined->shape = MeshShape::TriangleMesh;
      combined->SetMesh(std::move(mesh));
    }
    ++made;
  }
  return made;
}

}  // namespace engine

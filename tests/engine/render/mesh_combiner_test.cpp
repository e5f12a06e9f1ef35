// Mesh combining: parts that share a material become one "Combined mesh" in the same place.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/mesh_combiner.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// Builds small hierarchies of renderers, runs one engine frame so the MeshCombiner on the root can
// merge them, then inspects the "Combined mesh" children. Part places each source by a local
// offset, so expected world bounds are sums of offsets. The combiner is added after the parts and
// before the frame. A failed ASSERT returns before the closing Reset, so the Reset that opens each
// test matters too.
MeshRenderer* Part(GameObject* parent, Vector3 at, MeshShape shape, Color color) {
  GameObject* go = GameObject::Create("Part");
  go->transform().SetParent(&parent->transform(), false);
  go->transform().setLocalPosition(at);
  auto* r = go->AddComponent<MeshRenderer>();
  r->shape = shape;
  r->color = color;
  return r;
}

TEST(MeshCombiner, PartsWithTheSameMaterialBecomeOneMeshInTheSamePlace) {
  Engine::Reset();
  GameObject* root = GameObject::Create("Props");
  // World bounds of the merged meshes must include this 100 exactly once, neither dropped nor
  // applied twice.
  root->transform().setPosition({100, 0, 0});
  const Color wood = Color::Hex(0x8d6e4c), leaf = Color::Hex(0x2e7d32), odd = Color::Hex(0xff0000);
  MeshRenderer* a = Part(root, {0, 0, 0}, MeshShape::Box, wood);
  MeshRenderer* b = Part(root, {10, 0, 0}, MeshShape::Box, wood);
  MeshRenderer* c = Part(root, {0, 5, 0}, MeshShape::Sphere, leaf);
  // Hangs under the sphere, not the root, so the combiner has to reach below direct children; its
  // world height is 5 + 2 = 7.
  MeshRenderer* d = Part(&c->gameObject(), {0, 2, 0}, MeshShape::Capsule, leaf);  // 2 m tall
  MeshRenderer* lone = Part(root, {3, 0, 0}, MeshShape::Box, odd);
  root->AddComponent<MeshCombiner>();
  Engine::Get().Frame(1.0f / 60);

  // The groups are a with b and c with d: a sphere and a capsule merge, so shape does not split a
  // group.
  EXPECT_EQ(root->GetComponent<MeshCombiner>()->combinedMeshes(), 2);
  for (MeshRenderer* r : {a, b, c, d}) EXPECT_FALSE(r->enabled());
  EXPECT_TRUE(lone->enabled()) << "a material used once stays as it is";
  int combined = 0;
  for (int i = 0; i < root->transform().childCount(); ++i) {
    GameObject& child = root->transform().GetChild(i)->gameObject();
    if (child.name() != "Combined mesh") continue;
    ++combined;
    auto* r = child.GetComponent<MeshRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->shape, MeshShape::TriangleMesh);
    const Bounds w = r->bounds();
    // Unit boxes at 100 and 110 run from 99.5 to 110.5, hence centre 105 and half width 5.5.
    if (r->color.r == wood.r) {
      EXPECT_NEAR(w.center.x, 105.0f, 0.01f) << "both boxes, where they stood";
      EXPECT_NEAR(w.extents.x, 5.5f, 0.01f);
    } else {
      EXPECT_EQ(r->color.g, leaf.g);
      EXPECT_NEAR(w.center.y + w.extents.y, 5.0f + 2.0f + 1.0f, 0.05f) << "the capsule on the sphere's child";
    }
  }
  EXPECT_EQ(combined, 2);
  Engine::Reset();
}

TEST(MeshCombiner, ModelsMergeWhateverTheirColourAndKeepTheirVertexColours) {
  Engine::Reset();
  GameObject* root = GameObject::Create("Palms");
  auto palm = ModelBuilder().Box({}, Vector3(1.0f), Color::Hex(0x808080)).Build();
  MeshRenderer* a = Part(root, {0, 0, 0}, MeshShape::Box, Color::White());
  MeshRenderer* b = Part(root, {4, 0, 0}, MeshShape::Box, Color{1.0f, 0.5f, 0.5f, 1.0f});
  a->SetModel(palm);
  b->SetModel(palm);
  root->AddComponent<MeshCombiner>();
  Engine::Get().Frame(1.0f / 60);

  EXPECT_EQ(root->GetComponent<MeshCombiner>()->combinedMeshes(), 1);
  EXPECT_FALSE(a->enabled());
  EXPECT_FALSE(b->enabled());
  auto* combined = root->transform().Find("Combined mesh")->gameObject().GetComponent<MeshRenderer>();
  ASSERT_TRUE(combined && combined->model());
  const Model& m = *combined->model();
  ASSERT_EQ(m.vertexCount(), palm->vertexCount() * 2);
  EXPECT_NEAR(m.bounds.center.x, 2.0f, 1e-4f);
  // 0x80 is about 0.50, and b's green of 0.5 halves it to 0.25. Reading front and back relies on
  // a's vertices coming before b's.
  EXPECT_NEAR(m.colors.front().g, 0.5f, 0.01f) << "a's own grey";
  EXPECT_NEAR(m.colors.back().g, 0.25f, 0.01f) << "b's grey tinted by its renderer";
  for (const Vector3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  Engine::Reset();
}

TEST(MeshCombiner, AMirroredPartKeepsItsFacesOutwards) {
  Engine::Reset();
  GameObject* root = GameObject::Create("Props");
  const Color wood = Color::Hex(0x8d6e4c);
  Part(root, {0, 0, 0}, MeshShape::Box, wood);
  // A negative scale on one axis reverses the winding, so indices copied unchanged would turn
  // these faces inwards.
  Part(root, {4, 0, 0}, MeshShape::Box, wood)->transform().setLocalScale({-1, 1, 1});
  root->AddComponent<MeshCombiner>();
  Engine::Get().Frame(1.0f / 60);

  auto* combined = root->transform().Find("Combined mesh")->gameObject().GetComponent<MeshRenderer>();
  ASSERT_TRUE(combined);
  const TriangleMesh& m = combined->mesh();
  ASSERT_EQ(m.indices.size(), 2u * 36u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]], c = m.vertices[m.indices[i + 2]];
    const Vector3 middle = (a + b + c) / 3.0f;
    // The boxes span -0.5 to 0.5 and 3.5 to 4.5, so x = 2 tells which one a triangle belongs to.
    const Vector3 centre = middle.x > 2.0f ? Vector3(4, 0, 0) : Vector3(0.0f);
    // The cross product follows the winding order; a positive dot with the direction away from the
    // box's centre means the face looks outwards.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), middle - centre), 0.0f) << "triangle " << i / 3;
  }
  Engine::Reset();
}

}  // namespace
}  // namespace engine

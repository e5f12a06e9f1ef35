// The desktop culls back faces, so every shape the game draws must wind its triangles
// counter-clockwise seen from the side its normals face; a part wound the other way would show
// its inside, or vanish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/models/models.h"
#include "engine/render/gl_meshes.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace content::models {
namespace {

using engine::Vector3;

// Triangles whose geometric normal points against their vertices' normals.
int InwardTriangles(const engine::Model& m) {
  int inward = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // The cross product points towards the viewer who sees a, b, c counter-clockwise. For (0,0,0),
    // (1,0,0), (0,1,0) it is (0,0,1); swapping the last two turns it to (0,0,-1).
    const Vector3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::length(face) < 1e-7f) continue;  // a pole's collapsed triangles say nothing
    // Only the sign matters, so the three normals are summed without averaging. A face at right
    // angles to its normals gives 0 and counts as inward too.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) ++inward;
  }
  return inward;
}

engine::Model FromMeshData(const engine::gl::MeshData& d) {
  engine::Model m;
  // The vertex data is a flat list of 10 floats per vertex, with the position in the first three
  // and the normal in the next three. The other four have no bearing on winding and are passed
  // over.
  for (size_t v = 0; v + 10 <= d.vertices.size(); v += 10) {
    m.positions.emplace_back(d.vertices[v], d.vertices[v + 1], d.vertices[v + 2]);
    m.normals.emplace_back(d.vertices[v + 3], d.vertices[v + 4], d.vertices[v + 5]);
  }
  m.indices = d.indices;
  return m;
}

// Every model under `root`, for the animated ones built as a tree of jointed parts.
void CollectModels(engine::GameObject* root, const std::string& name, std::vector<std::pair<std::string, ModelPtr>>* out) {
  // The label joins the given name and the part's object name, so a failure points to the single
  // part. Renderers without a model are skipped.
  for (engine::MeshRenderer* r : root->GetComponentsInChildren<engine::MeshRenderer>())
    if (r->model()) out->emplace_back(name + "/" + r->gameObject().name(), r->model());
}

TEST(FacesOutward, EveryShapeAndModelWindsOutwards) {
  engine::Engine::Reset();
  // Nine heights with the peak of 2 in the middle, so the surface slopes in several directions and
  // not just one.
  engine::HeightField hills{3, 3, 2.0f, {0, 1, 0, 1, 2, 1, 0, 1, 0}};
  std::vector<std::pair<std::string, engine::Model>> shapes = {
      {"box", FromMeshData(engine::gl::BuildBox())},
      {"sphere", FromMeshData(engine::gl::BuildSphere(12, 6))},
      {"capsule", FromMeshData(engine::gl::BuildCapsule(0.4f, 2.0f, 12, 4))},
      {"plane", FromMeshData(engine::gl::BuildPlane())},
      {"height field", FromMeshData(engine::gl::BuildHeightField(hills))},
  };
  std::vector<std::pair<std::string, ModelPtr>> models = {
      {"palm", Palm(8.0f)},       {"tree", Tree(6.0f)},           {"hut", Hut({4, 3, 3})},
      {"umbrella", Umbrella()},   {"boat", Boat({2, 0.8f, 5})},   {"jet ski", JetSki()},
      {"beach ball", BeachBall()}, {"bird", Bird()},              {"left wing", BirdWing(-1)},
      {"right wing", BirdWing(1)}, {"buoy", Buoy()},              {"plank", Plank({0.3f, 0.05f, 2})},
      {"jetty", JettyDeck(3, 12, 0.3f)}, {"shotgun", Shotgun()}, {"machete", Machete()},
  };
  engine::GameObject* croc = engine::GameObject::Create("Croc");
  AddCrocodile(croc);
  CollectModels(croc, "crocodile", &models);
  for (Dress d : {Dress::Tourist, Dress::Fisherman, Dress::Surfer, Dress::Swimmer, Dress::Hunter, Dress::Pursuer,
                  Dress::Rider, Dress::Lifeguard, Dress::Ragdoll}) {
    engine::GameObject* body = engine::GameObject::Create("Person");
    AddHuman(body, d);
    // The label carries the outfit's enum number, so a failure has to be matched against the order
    // of Dress.
    CollectModels(body, "person " + std::to_string(int(d)), &models);
  }
  // "Other" is outside the three kinds that the coast's animal groups use, so the check also
  // covers a name beyond those.
  for (const char* kind : {"Deer", "Boar", "Goat", "Other"}) {
    engine::GameObject* body = engine::GameObject::Create(kind);
    AddAnimal(body, kind);
    CollectModels(body, kind, &models);
  }
  // The models are copied in beside the basic shapes, so that one loop judges both.
  for (const auto& [name, model] : models) shapes.emplace_back(name, *model);
  for (const auto& [name, m] : shapes) {
    // A mesh with no triangles has none wound inwards and would pass the next check, so emptiness
    // is tested separately.
    EXPECT_FALSE(m.indices.empty()) << name;
    EXPECT_EQ(InwardTriangles(m), 0) << name << ": triangles wound inwards, of " << m.indices.size() / 3;
  }
  engine::Engine::Reset();
}

}  // namespace
}  // namespace content::models

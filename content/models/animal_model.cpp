// Four-legged animals: deer (long legs, antlers), boar (low, dark, tusks) and goat (horns,
// beard); body, head, legs and tail on their joints.
#include <map>
#include <string>

#include "content/models/model_kit.h"
#include "engine/render/mesh_renderer.h"

namespace content::models {
namespace {

using namespace kit;


// Sizes the parts in KitFor and places the joints in AddAnimal. Both read the same values, so
// changing one here moves meshes and pivots together.
struct Build {
  Color coat, belly, hoof, horn;
  float legLength, bodyLength, bodyRadius;
  int horns;  // 0 none, 1 antlers, 2 curled horns, 3 tusks
};

// Only four names are matched. Anything else, "Deer" included, falls through to the last line:
// long legs and antlers.
Build BuildOf(std::string_view kind) {
  if (kind == "Boar") return {Color::Hex(0x4e342e), Color::Hex(0x6d4c41), Color::Hex(0x1b1b1b), Color::Hex(0xf3ead2), 0.34f, 1.15f, 0.30f, 3};
  if (kind == "Bull") return {Color::Hex(0x2b1d14), Color::Hex(0x4a3a30), Color::Hex(0x111111), Color::Hex(0xe8e0c8), 0.55f, 1.6f, 0.40f, 2};
  if (kind == "Wolf") return {Color::Hex(0x6b6b6b), Color::Hex(0xb0b0b0), Color::Hex(0x222222), Color::Hex(0x222222), 0.48f, 1.05f, 0.21f, 0};
  if (kind == "Goat") return {Color::Hex(0xe8e4dc), Color::Hex(0xbdb6aa), Color::Hex(0x3a3a3a), Color::Hex(0x8d8168), 0.46f, 0.95f, 0.24f, 2};
  return {Color::Hex(0xa0522d), Color::Hex(0xf5deb3), Color::Hex(0x2b1d14), Color::Hex(0xd8c7a0), 0.62f, 1.15f, 0.24f, 1};
}

struct Kit {
  ModelPtr body, head, leg, tail;
  Build b;
};

// Builds the four meshes on the first request for a kind and returns the stored copy afterwards.
// The std::less<> comparator lets find take the string_view without making a std::string, and a
// std::map never moves its nodes, so the returned reference stays valid as more kinds are added.
const Kit& KitFor(std::string_view kind) {
  static std::map<std::string, Kit, std::less<>> kits;
  auto it = kits.find(kind);
  if (it != kits.end()) return it->second;
  Build g = BuildOf(kind);
  Kit k;
  k.b = g;
  {
    ModelBuilder m;
    // Height of the body's axis above the ground, for example 0.62 + 0.24 * 0.8 = 0.812 for the
    // antlered build. AddAnimal repeats this formula and the half length L to place the joints, so
    // the two must change together.
    float h = g.legLength + g.bodyRadius * 0.8f;
    float L = g.bodyLength * 0.5f;
    m.Loft(At({0, h, 0}), {{-L, g.bodyRadius * 0.7f, g.bodyRadius * 0.8f}, {-L * 0.4f, g.bodyRadius, g.bodyRadius * 1.05f},
                          {L * 0.5f, g.bodyRadius * 0.95f, g.bodyRadius * 1.1f, 0.03f}, {L, g.bodyRadius * 0.65f, g.bodyRadius * 0.8f, 0.06f}},
           g.coat, 10);
    m.Ellipsoid(At({0, h - g.bodyRadius * 0.55f, 0}), {g.bodyRadius * 0.7f, g.bodyRadius * 0.45f, L * 0.8f}, g.belly, 8, 5);
    // With the boar's half length of 0.575 this runs from -0.345 to 0.46 and sets seven bristles.
    if (g.horns == 3)  // bristles along the back
      for (float z = -L * 0.6f; z <= L * 0.8f; z += 0.12f) m.Cone(At({0, h + g.bodyRadius * 1.0f, z}), 0.04f, 0.09f, Color::Hex(0x2b1b16), 4);
    k.body = m.Build();
  }
  {
    ModelBuilder m;
    float r = g.bodyRadius;
    m.Ellipsoid(At({0, 0.10f, 0.05f}), {r * 0.55f, r * 0.6f, r * 0.7f}, g.coat, 8, 6);  // neck and skull
    m.Loft(At({0, 0.06f, 0.1f}), {{0.0f, r * 0.45f, r * 0.45f}, {r * 1.3f, r * 0.3f, r * 0.3f}, {r * 1.7f, r * 0.24f, r * 0.22f, -0.02f}}, g.coat, 8);
    m.Ellipsoid(At({0, 0.04f, 0.1f + r * 1.7f}), {r * 0.22f, r * 0.2f, 0.04f}, g.hoof, 6, 4, false);  // nose
    // s is -1 on the left and +1 on the right. Multiplying x and the sideways angles by it mirrors
    // one description to both sides.
    for (float s : {-1.0f, 1.0f}) {
      m.Ellipsoid(At({s * r * 0.42f, 0.16f, 0.22f}), Vector3(0.03f), Color::Hex(0x111111), 5, 3, false);
      m.Ellipsoid(At({s * r * 0.55f, 0.30f, 0.0f}, math::AngleAxis(s * 35.0f, {0, 0, 1})), {0.04f, 0.10f, 0.03f}, g.coat, 6, 4);  // ears
      if (g.horns == 1) {  // antlers: a beam and two tines
        // A negative turn about Z tips +Y toward +X, so -s leans each beam away from the middle of
        // the head.
        Quaternion out = math::AngleAxis(-s * 25.0f, {0, 0, 1});
        m.Cylinder(At({s * 0.08f, 0.28f, 0.05f}, out), 0.018f, 0.012f, 0.35f, g.horn, 5);
        m.Cone(At({s * 0.14f, 0.45f, 0.05f}, math::AngleAxis(-s * 60.0f, {0, 0, 1})), 0.012f, 0.16f, g.horn, 4);
        m.Cone(At({s * 0.18f, 0.56f, 0.05f}, math::AngleAxis(30.0f, {1, 0, 0})), 0.01f, 0.14f, g.horn, 4);
      } else if (g.horns == 2) {
        // The right-hand rotation applies first: the horn is splayed sideways by 15 degrees, then
        // laid back by 50.
        m.Cone(At({s * 0.07f, 0.27f, 0.0f}, math::AngleAxis(-50.0f, {1, 0, 0}) * math::AngleAxis(-s * 15.0f, {0, 0, 1})), 0.03f, 0.22f, g.horn, 5);
      } else if (g.horns == 3) {
        m.Cone(At({s * r * 0.32f, -0.02f, 0.1f + r * 1.4f}, math::AngleAxis(-s * 30.0f, {0, 0, 1})), 0.018f, 0.10f, g.horn, 4, false);
      }
    }
    if (g.horns == 2) m.Cone(At({0, -0.05f, 0.1f + r * 1.2f}, kHanging), 0.03f, 0.12f, g.belly, 4);  // beard
    k.head = m.Build();
  }
  {
    ModelBuilder m;
    // The origin is the hip and the pieces follow each other down: 0.55 + 0.42 = 0.97 of the leg
    // length, which is where the hoof starts. The mesh is symmetric in x, so one leg serves all
    // four joints.
    m.Cylinder(At({0, 0, 0}, kHanging), 0.05f + g.bodyRadius * 0.12f, 0.035f, g.legLength * 0.55f, g.coat, 6);
    m.Cylinder(At({0, -g.legLength * 0.55f, 0}, kHanging), 0.035f, 0.028f, g.legLength * 0.42f, g.coat, 6);
    m.Cylinder(At({0, -g.legLength * 0.97f, 0}, kHanging), 0.034f, 0.036f, g.legLength * 0.06f, g.hoof, 6, false);
    k.leg = m.Build();
  }
  {
    ModelBuilder m;
    // Turning +Y by -120 degrees about X points the tail backwards and down.
    m.Cone(At({0, 0, 0}, math::AngleAxis(-120.0f, {1, 0, 0})), 0.04f, g.horns == 3 ? 0.22f : 0.14f, g.horns == 1 ? g.belly : g.coat, 5);
    k.tail = m.Build();
  }
  return kits.emplace(std::string(kind), std::move(k)).first->second;
}

}  // namespace

// Hangs the shared meshes of a kind on a body. An existing renderer is reused, but Joint makes a
// new child each time, so a second call on the same body would add another head, tail and set of
// legs.
engine::MeshRenderer* AddAnimal(engine::GameObject* body, std::string_view kind) {
  const Kit& k = KitFor(kind);
  auto* r = body->GetComponent<engine::MeshRenderer>();
  if (!r) r = body->AddComponent<engine::MeshRenderer>();
  r->SetModel(k.body);
  r->color = engine::Color::White();
  const Build& g = k.b;
  float h = g.legLength + g.bodyRadius * 0.8f, L = g.bodyLength * 0.5f;
  Joint(body, "Head", {0, h + g.bodyRadius * 0.7f, L * 0.95f}, k.head);
  // Each leg pivots one leg length above the ground and hangs from there, so a longer leg raises
  // its own hip.
  Joint(body, "LegFL", {-g.bodyRadius * 0.6f, g.legLength, L * 0.7f}, k.leg);
  Joint(body, "LegFR", {g.bodyRadius * 0.6f, g.legLength, L * 0.7f}, k.leg);
  Joint(body, "LegBL", {-g.bodyRadius * 0.6f, g.legLength, -L * 0.7f}, k.leg);
  Joint(body, "LegBR", {g.bodyRadius * 0.6f, g.legLength, -L * 0.7f}, k.leg);
  Joint(body, "Tail", {0, h + g.bodyRadius * 0.4f, -L}, k.tail);
  return r;
}

}  // namespace content::models

// People: head, torso, two arms and two legs as separate parts on their joints, coloured by what
// they wear; hats and weapons by kind.
#include <map>

#include "content/models/model_kit.h"
#include "engine/render/mesh_renderer.h"

namespace content::models {
namespace {

using namespace kit;

const Quaternion kUpright = math::AngleAxis(-90.0f, {1, 0, 0});  // a loft along +Z stands along +Y

enum class Hat { None, Cap, Brim, Hood, Helmet };
enum class Gear { None, Shotgun, Rifle, Vest };

// OutfitOf fills this by position, so the field order matters: swapping two colours still compiles
// and silently dresses people wrongly. The hat colour also paints the vest.
struct Outfit {
  Color skin, shirt, trousers, shoes, hair, hat;
  Hat hatKind;
  Gear gear;
  bool bareArms, bareLegs;
};

Outfit OutfitOf(Dress d) {
  const Color skinLight = Color::Hex(0xf2c29b), skinTan = Color::Hex(0xc68b59), skinMid = Color::Hex(0xd9a57a);
  switch (d) {
    case Dress::Tourist:
      return {skinLight, Color::Hex(0x2f80ed), Color::Hex(0xe8d8b0), Color::Hex(0xffffff), Color::Hex(0x5a3b22),
              Color::Hex(0xe53935), Hat::Cap, Gear::None, true, true};
    case Dress::Fisherman:
      return {skinMid, Color::Hex(0xf2c94c), Color::Hex(0x2d3b4f), Color::Hex(0x222222), Color::Hex(0x777777),
              Color::Hex(0xf2c94c), Hat::Brim, Gear::None, false, false};
    case Dress::Surfer:
      // A bare chest and bare feet are made by giving shirt and shoes the skin colour. With no hat
      // and no vest, the last colour is never drawn.
      return {skinTan, skinTan, Color::Hex(0xeb5757), skinTan, Color::Hex(0xf0d070), Color::Hex(0), Hat::None,
              Gear::None, true, true};
    case Dress::Swimmer:
      return {skinLight, Color::Hex(0x00a6a6), Color::Hex(0x00a6a6), skinLight, Color::Hex(0x3a2a1a),
              Color::Hex(0xffeb3b), Hat::Helmet, Gear::None, true, true};
    case Dress::Hunter:
      return {skinMid, Color::Hex(0x556b2f), Color::Hex(0x6b4f2a), Color::Hex(0x3b2a1a), Color::Hex(0x3b2a1a),
              Color::Hex(0xff6f00), Hat::Cap, Gear::Shotgun, false, false};
    case Dress::Pursuer:
      return {skinTan, Color::Hex(0x2b2b2b), Color::Hex(0x3a3f44), Color::Hex(0x111111), Color::Hex(0x111111),
              Color::Hex(0x1b1b1b), Hat::Hood, Gear::Rifle, false, false};
    case Dress::Rider:
      // There is no hat here, but its colour still matters: Torso paints the vest with it.
      return {skinLight, Color::Hex(0x1565c0), Color::Hex(0x263238), Color::Hex(0x111111), Color::Hex(0x4a2f1a),
              Color::Hex(0xff9800), Hat::None, Gear::Vest, false, false};
    case Dress::Lifeguard:
      return {skinTan, Color::Hex(0xd32f2f), Color::Hex(0xfdd835), skinTan, Color::Hex(0x2a1a0a), Color::Hex(0xd32f2f),
              Hat::Cap, Gear::None, true, true};
    case Dress::Ragdoll:
      return {skinLight, Color::Hex(0x8b1a1a), Color::Hex(0x4a2020), Color::Hex(0x222222), Color::Hex(0x3a2a1a),
              Color::Hex(0), Hat::None, Gear::None, false, false};
  }
  // Reached just for a value outside the enum, as each named dress returns from its own case.
  return OutfitOf(Dress::Tourist);
}

// Heights here are measured from the feet, because the torso is drawn on the body itself. The
// other parts are built around their own joint's origin instead, so that they turn about it.
ModelPtr Torso(const Outfit& o) {
  ModelBuilder b;
  // The first number of each ring is its place along the loft, which becomes height once turned
  // upright: from 0.88 at the hips to 1.53, just inside the neck that starts at 1.50.
  b.Loft(At({0, 0, 0}, kUpright),
         {{0.88f, 0.17f, 0.11f}, {1.00f, 0.185f, 0.12f}, {1.18f, 0.16f, 0.10f}, {1.38f, 0.21f, 0.12f},
          {1.48f, 0.18f, 0.10f}, {1.53f, 0.06f, 0.05f}},
         o.shirt, 10);
  b.Ellipsoid(At({0, 0.92f, 0}), {0.18f, 0.09f, 0.12f}, o.trousers, 10, 5);  // hips
  b.Cylinder(At({0, 1.50f, 0}), 0.05f, 0.05f, 0.10f, o.skin, 6);             // neck
  // The vest must stay outside the shirt or the two surfaces cut through each other. At height
  // 1.38, the shirt's widest ring, the vest is about 0.213 wide against 0.21, and 0.135 deep
  // against 0.12.
  if (o.gear == Gear::Vest) b.Loft(At({0, 0, 0}, kUpright), {{1.02f, 0.20f, 0.135f}, {1.45f, 0.215f, 0.135f}}, o.hat, 10);
  return b.Build();
}

// The origin is the neck joint: the skull is centred at 0.13 with a half-height of 0.13, so its
// lowest point rests on the joint.
ModelPtr Head(const Outfit& o) {
  ModelBuilder b;
  b.Ellipsoid(At({0, 0.13f, 0}), {0.105f, 0.13f, 0.115f}, o.skin, 10, 7);
  b.Ellipsoid(At({0, 0.18f, -0.02f}), {0.11f, 0.10f, 0.115f}, o.hair, 10, 6);  // hair, its front hidden by the face
  for (float s : {-1.0f, 1.0f}) b.Ellipsoid(At({s * 0.04f, 0.15f, 0.10f}), Vector3(0.015f), Color::Hex(0x1a1a1a), 5, 3);
  b.Ellipsoid(At({0, 0.11f, 0.115f}), {0.02f, 0.03f, 0.025f}, o.skin, 5, 3);  // nose
  switch (o.hatKind) {
    case Hat::Cap:
      // The dome has to clear the hair: it tops out at 0.22 + 0.07 = 0.29, while the hair reaches
      // 0.18 + 0.10 = 0.28.
      b.Ellipsoid(At({0, 0.22f, 0}), {0.115f, 0.07f, 0.12f}, o.hat, 10, 5);
      b.Box(At({0, 0.21f, 0.14f}), {0.18f, 0.015f, 0.10f}, o.hat);
      break;
    case Hat::Brim:
      b.Cylinder(At({0, 0.21f, 0}), 0.22f, 0.22f, 0.015f, o.hat, 12);
      b.Cylinder(At({0, 0.21f, 0}), 0.11f, 0.09f, 0.10f, o.hat, 10);
      break;
    case Hat::Hood: b.Ellipsoid(At({0, 0.15f, -0.03f}), {0.125f, 0.15f, 0.125f}, o.hat, 10, 6); break;
    case Hat::Helmet: b.Ellipsoid(At({0, 0.19f, -0.01f}), {0.112f, 0.09f, 0.12f}, o.hat, 10, 5); break;
    case Hat::None: break;
  }
  return b.Build();
}

// Hangs down from the shoulder at the origin. The upper part ends at -0.30 and the lower starts at
// -0.29, an overlap that leaves no gap at the elbow. Nothing is offset sideways, so one model
// serves both arms.
ModelPtr Arm(const Outfit& o) {
  ModelBuilder b;
  Color sleeve = o.bareArms ? o.skin : o.shirt;
  b.Ellipsoid(At({0, -0.02f, 0}), Vector3(0.065f), o.shirt, 6, 4);  // shoulder
  b.Cylinder(At({0, 0, 0}, kHanging), 0.055f, 0.048f, 0.30f, sleeve, 6);
  b.Cylinder(At({0, -0.29f, 0}, kHanging), 0.046f, 0.038f, 0.27f, sleeve, 6);
  b.Ellipsoid(At({0, -0.60f, 0.01f}), {0.035f, 0.055f, 0.045f}, o.skin, 6, 4);  // hand
  return b.Build();
}

// Hangs from the hip at the origin and overlaps at the knee as the arm does at the elbow. Its
// length is tied to the 0.90 hip height in AddHuman; change one without the other and the shoes
// float or sink.
ModelPtr Leg(const Outfit& o) {
  ModelBuilder b;
  b.Cylinder(At({0, 0, 0}, kHanging), 0.075f, 0.06f, 0.44f, o.trousers, 7);
  b.Cylinder(At({0, -0.43f, 0}, kHanging), 0.058f, 0.045f, 0.40f, o.bareLegs ? o.skin : o.trousers, 7);
  b.Box(At({0, -0.86f, 0.04f}), {0.09f, 0.07f, 0.22f}, o.shoes);
  return b.Build();
}

ModelPtr WeaponModel(Gear g) {
  ModelBuilder b;
  const Color metal = Color::Hex(0x2a2d31), wood = Color::Hex(0x6b4226);
  const float len = g == Gear::Rifle ? 0.85f : 0.75f;
  b.Box(At({0, 0, 0.05f}), {0.05f, 0.09f, 0.30f}, g == Gear::Rifle ? metal : wood);  // stock and grip
  // Cylinders run along +Y, so a quarter turn about X lays the barrel along +Z. From 0.18 it
  // reaches 0.93 on the shotgun and 1.03 on the rifle.
  b.Cylinder(At({0, 0.02f, 0.18f}, math::AngleAxis(90.0f, {1, 0, 0})), 0.018f, 0.018f, len, metal, 6);
  // The second barrel lies 0.04 below the first; with a radius of 0.018 each, they stay just
  // apart.
  if (g == Gear::Shotgun) b.Cylinder(At({0, -0.02f, 0.18f}, math::AngleAxis(90.0f, {1, 0, 0})), 0.018f, 0.018f, len, metal, 6);
  if (g == Gear::Rifle) b.Box(At({0, -0.08f, 0.3f}), {0.04f, 0.14f, 0.05f}, metal);  // magazine
  return b.Build();
}

struct Kit {
  ModelPtr torso, head, arm, leg, weapon;
};

// Builds the parts on the first request for a dress and hands out the same ones afterwards. The
// returned reference stays valid as more dresses are added, because a std::map does not move its
// elements.
const Kit& KitFor(Dress d) {
  static std::map<Dress, Kit> kits;
  auto it = kits.find(d);
  if (it != kits.end()) return it->second;
  Outfit o = OutfitOf(d);
  Kit k{Torso(o), Head(o), Arm(o), Leg(o), {}};
  return kits.emplace(d, std::move(k)).first->second;
}

// Searches depth first below the given transform, not testing that transform itself, and returns
// the first match or null. The recursion is needed for "HandR", which sits under "ArmR" and is not
// a direct child of the body.
engine::Transform* FindJoint(engine::Transform& t, std::string_view name) {
  for (int i = 0; i < t.childCount(); ++i) {
    engine::Transform* c = t.GetChild(i);
    if (c->gameObject().name() == name) return c;
    if (engine::Transform* below = FindJoint(*c, name)) return below;
  }
  return nullptr;
}

}  // namespace

ModelPtr Shotgun() {
  static const ModelPtr gun = WeaponModel(Gear::Shotgun);
  return gun;
}

ModelPtr Machete() {
  static const ModelPtr blade = [] {
    ModelBuilder b;
    b.Box(At({0, 0, -0.1f}), {0.05f, 0.06f, 0.2f}, Color::Hex(0x4e342e));
    b.Loft(At({0, 0, 0}), {{0.0f, 0.012f, 0.05f}, {0.5f, 0.012f, 0.07f, 0.01f}, {0.66f, 0.01f, 0.02f, 0.04f}}, Color::Hex(0xcfd8dc), 6);
    return b.Build();
  }();
  return blade;
}

// AddHuman must have built the person first, since that creates "HandR". Just the renderer's
// drawing fields change here; the item's own transform is left alone.
void DrawInRightHand(engine::GameObject* item, engine::GameObject* person, Grip grip) {
  auto* r = item->GetComponent<engine::MeshRenderer>();
  engine::Transform* hand = FindJoint(person->transform(), "HandR");
  if (!r || !hand) return;
  r->drawnOn = &hand->gameObject();
  // The models run along +Z from the grip; the hanging arm runs along -Y.
  const Quaternion turn = grip == Grip::AlongArm ? math::AngleAxis(90.0f, {1, 0, 0}) : math::kIdentity;
  // The turn applies first and the shift second, so the shift is along the hand's axes whatever
  // the grip. For AlongArm, 90 degrees about X takes the model's +Z to -Y, down the arm.
  r->drawnOffset = glm::translate(engine::Matrix4(1.0f), Vector3(0, -0.04f, 0.02f)) * glm::mat4_cast(turn);
}

// Exact names win; other names are matched by the words they contain, with case mattering. An
// unknown or empty kind becomes a Tourist.
Dress DressFor(std::string_view kind) {
  struct Entry {
    std::string_view kind;
    Dress dress;
  };
  static constexpr Entry kTable[] = {
      {"Tourist", Dress::Tourist}, {"Fisherman", Dress::Fisherman}, {"Surfer", Dress::Surfer},
      {"Swimmer", Dress::Swimmer}, {"Hunter", Dress::Hunter},       {"ShotgunHunter", Dress::Hunter},
      {"Pursuer", Dress::Pursuer}, {"ArmedPursuer", Dress::Pursuer}, {"Patroller", Dress::Pursuer},
      {"Attacker", Dress::Pursuer}, {"JetSkiRider", Dress::Rider},   {"Rider", Dress::Rider},
      {"ArmedGuard", Dress::Pursuer}, {"Brawler", Dress::Pursuer},   {"Thug", Dress::Pursuer},
      {"Lifeguard", Dress::Lifeguard},
  };
  for (const Entry& e : kTable)
    if (kind == e.kind) return e.dress;
  // The order of these tests settles names that contain two of the words: "ArmedHunter" would be
  // dressed as a Hunter because this test runs before the one for "Armed".
  if (kind.find("Hunter") != std::string_view::npos) return Dress::Hunter;
  if (kind.find("Pursuer") != std::string_view::npos || kind.find("Armed") != std::string_view::npos) return Dress::Pursuer;
  if (kind.find("Swim") != std::string_view::npos) return Dress::Swimmer;
  if (kind.find("Ski") != std::string_view::npos) return Dress::Rider;
  return Dress::Tourist;
}

engine::MeshRenderer* AddHuman(engine::GameObject* body, Dress dress) {
  const Kit& k = KitFor(dress);
  auto* r = body->GetComponent<engine::MeshRenderer>();
  // A renderer already on the body is reused, and its model and colour are overwritten.
  if (!r) r = body->AddComponent<engine::MeshRenderer>();
  r->SetModel(k.torso);
  r->color = engine::Color::White();
  Joint(body, "Head", {0, 1.58f, 0}, k.head);
  Joint(body, "ArmL", {-0.23f, 1.44f, 0}, k.arm);
  engine::GameObject* armR = Joint(body, "ArmR", {0.23f, 1.44f, 0}, k.arm);
  // A joint without a model, placed at the height of the hand drawn in Arm. As a child of the arm
  // it follows the arm's swing, and so does whatever DrawInRightHand attaches to it.
  Joint(armR, "HandR", {0, -0.60f, 0.02f});
  Joint(body, "LegL", {-0.10f, 0.90f, 0}, k.leg);
  Joint(body, "LegR", {0.10f, 0.90f, 0}, k.leg);
  return r;
}

}  // namespace content::models

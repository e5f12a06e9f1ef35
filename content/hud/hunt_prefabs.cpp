// The hunt's prefabs: the blood splat of a grab, the fire blaze, the projectile with its flash
// and hit, the launch effect, the target marker over a prey, the two attack pickups and the
// hunger overlay. Effects are coloured primitives that stand for the particles; each carries
// how long it plays.
#include "content/hud/hunt_content.h"
#include "content/prefabs/shapes.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "game/fx/Billboard.h"
#include "game/fx/ParticleEffect.h"
#include "game/hunting/TargetProjectile.h"
#include "game/hunting/powerCollections.h"
#include "game/player/FeedPlayerController.h"

namespace content::hud {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshShape;
using engine::Vector3;
using shapes::Part;

GameObject* Effect(const char* name, float seconds) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<game::ParticleEffect>()->duration = seconds;
  return go;
}

GameObject* BuildBloodSplat() {
  GameObject* go = Effect("BloodSplat", 2.0f);
  Part(go, "Splat", MeshShape::Box, {0, 0.05f, 0}, {1.4f, 0.04f, 1.4f}, Color::Hex(0x8e0000, 0.85f));
  Part(go, "Spray", MeshShape::Sphere, {0, 0.8f, 0}, Vector3(0.5f), Color::Hex(0xc62828, 0.7f));
  return go;
}

GameObject* BuildFireAttack() {
  GameObject* go = Effect("FireAttack", 1.5f);
  Part(go, "Blaze", MeshShape::Sphere, {0, 1.0f, 0}, Vector3(2.2f), Color::Hex(0xff6d00, 0.8f));
  Part(go, "Core", MeshShape::Sphere, {0, 1.0f, 0}, Vector3(1.2f), Color::Hex(0xffd600, 0.9f));
  return go;
}

GameObject* BuildAttackLaunch() {
  GameObject* go = Effect("AttackLaunch", 0.6f);
  Part(go, "Ring", MeshShape::Box, {0, 0.3f, 0}, {3.0f, 0.05f, 3.0f}, Color::Hex(0x80deea, 0.6f));
  return go;
}

GameObject* BuildFlash() {
  GameObject* go = Effect("ProjectileFlash", 0.2f);
  Part(go, "Flash", MeshShape::Sphere, {}, Vector3(0.6f), Color::Hex(0xfff59d, 0.9f));
  return go;
}

GameObject* BuildHit() {
  GameObject* go = Effect("ProjectileHit", 0.5f);
  Part(go, "Burst", MeshShape::Sphere, {}, Vector3(1.2f), Color::Hex(0xff8f00, 0.85f));
  return go;
}

GameObject* BuildProjectile() {
  GameObject* go = GameObject::Create("Projectile");
  Part(go, "Ball", MeshShape::Sphere, {}, Vector3(0.35f), Color::Hex(0x40c4ff));
  auto* p = go->AddComponent<game::TargetProjectile>();
  p->speed = 25.0f;
  p->sideAngle = 30.0f;
  p->upAngle = 25.0f;
  p->flash = engine::Resources::Load(kProjectileFlash);
  p->hit = engine::Resources::Load(kProjectileHit);
  return go;
}

// The marker: an arrow that faces the screen; its "targetImage" collider takes the taps.
GameObject* BuildTargetMarker() {
  GameObject* go = GameObject::Create("TargetMarker");
  go->AddComponent<game::Billboard>();
  GameObject* image = GameObject::Create("TargetImage");
  image->transform().SetParent(&go->transform(), false);
  image->setTag("targetImage");
  auto* sphere = image->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(0.8f);
  Part(image, "Arrow", MeshShape::Box, {}, {0.5f, 0.7f, 0.05f}, Color::Hex(0xff1744));
  return go;
}

GameObject* BuildPickup(const char* name, game::Constants::AttackType type, Color color) {
  GameObject* go = GameObject::Create(name);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(1.6f);
  sphere->setCenter({0, 1.0f, 0});
  Part(go, "Orb", MeshShape::Sphere, {0, 1.0f, 0}, Vector3(1.0f), color);
  GameObject* arrow = GameObject::Create("Arrow");
  arrow->transform().SetParent(&go->transform(), false);
  Part(arrow, "Pointer", MeshShape::Box, {0, 2.6f, 0}, {0.3f, 0.8f, 0.3f}, Color::Hex(0xffffff, 0.9f));
  arrow->SetActive(false);
  auto* pickup = go->AddComponent<game::powerCollections>();
  pickup->_tagToCompare = "Player";
  pickup->_attackType = type;
  pickup->arrowObj = arrow;
  return go;
}

// Red over the whole screen; the hub pulses it while the crocodile starves. Takes no touches.
GameObject* BuildFeedPlayer() {
  GameObject* root = ui::Stretched("FeedPlayer", nullptr);
  ui::AddImage(root, Color::Hex(0xb71c1c, 0.55f))->raycastTarget = false;
  auto* group = root->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.0f;
  group->blocksRaycasts = false;
  group->interactable = false;
  root->AddComponent<game::FeedPlayerController>();
  return root;
}

}  // namespace

void RegisterHuntPrefabs() {
  engine::Resources::Register(kBloodSplat, BuildBloodSplat);
  engine::Resources::Register(kFireAttack, BuildFireAttack);
  engine::Resources::Register(kAttackLaunch, BuildAttackLaunch);
  engine::Resources::Register(kProjectileFlash, BuildFlash);
  engine::Resources::Register(kProjectileHit, BuildHit);
  engine::Resources::Register(kProjectile, BuildProjectile);
  engine::Resources::Register(kTargetMarker, BuildTargetMarker);
  engine::Resources::Register(kFireBallPickup, [] {
    return BuildPickup("FireBallAttack", game::Constants::AttackType::fireballAttack, Color::Hex(0xff9100));
  });
  engine::Resources::Register(kBombPickup, [] {
    return BuildPickup("BombAttack", game::Constants::AttackType::projectileAttack, Color::Hex(0x2979ff));
  });
  engine::Resources::Register(kFeedPlayer, BuildFeedPlayer);
}

}  // namespace content::hud

// The hunt's prefabs: the blood splat of a grab, the fire blaze, the projectile with its flash
// and hit, the launch effect, the target marker over a prey, the two attack pickups and the
// hunger overlay. Effects are particle emitters (content/prefabs/particle_effects); each
// carries how long its object lives.
#include "content/collision_layers.h"
#include "content/hud/hunt_content.h"
#include "content/prefabs/particle_effects.h"
#include "content/prefabs/shapes.h"
#include "content/ui_kit.h"
#include "engine/core/resources.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/minimap.h"
#include "game/fx/Billboard.h"
#include "game/fx/ParticleCleanup.h"
#include "game/fx/ParticleEffect.h"
#include "game/fx/RotateBehaviour.h"
#include "game/fx/RotateEffect.h"
#include "game/fx/SelfDestroy.h"
#include "game/fx/fadeOutText.h"
#include "game/hunting/HudMinimap.h"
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
  particles::Add(go, particles::BloodSpray(), "Spray");
  particles::Add(go, particles::BloodPool(), "Splat")->transform().setLocalPosition({0, 0.05f, 0});
  // It rides on the prey; without this it would stay until the body is removed.
  go->AddComponent<game::SelfDestroy>()->TimeToDestroy = 2.0f;
  return go;
}

GameObject* BuildFireAttack() {
  GameObject* go = Effect("FireAttack", 1.5f);
  particles::Add(go, particles::Flames(), "Blaze");
  particles::Add(go, particles::Embers(), "Embers");
  return go;
}

GameObject* BuildAttackLaunch() {
  GameObject* go = Effect("AttackLaunch", 0.6f);
  engine::ParticleSystem* ring = particles::Add(go, particles::LaunchRing(), "Ring");
  ring->transform().setLocalPosition({0, 0.3f, 0});
  ring->gameObject().AddComponent<game::DestroyChildParticles>();  // gone as soon as the ring has spread
  return go;
}

GameObject* BuildFlash() {
  GameObject* go = Effect("ProjectileFlash", 0.2f);
  particles::Add(go, particles::MuzzleFlash());
  return go;
}

GameObject* BuildHit() {
  GameObject* go = Effect("ProjectileHit", 0.5f);
  particles::Add(go, particles::Impact());
  go->AddComponent<game::DestroyParticles>();
  return go;
}

GameObject* BuildProjectile() {
  GameObject* go = GameObject::Create("Projectile");
  Part(go, "Ball", MeshShape::Sphere, {}, Vector3(0.35f), Color::Hex(0x40c4ff))->gameObject().AddComponent<game::RotateEffect>();
  engine::ParticleSystem* trail = particles::Add(go, particles::Trail(), "Trail");
  trail->gameObject().AddComponent<game::StopParticles>();  // a shot that never lands stops smoking
  auto* p = go->AddComponent<game::TargetProjectile>();
  p->speed = 25.0f;
  p->sideAngle = 30.0f;
  p->upAngle = 25.0f;
  p->flash = engine::Resources::Load(kProjectileFlash);
  p->hit = engine::Resources::Load(kProjectileHit);
  return go;
}

// The marker: an arrow that faces the screen; its "targetImage" collider takes the taps. The tap
// ray looks at the markers' layer only: on land it would otherwise stop at the tall "Land"
// volume round the marked prey and never reach the marker.
GameObject* BuildTargetMarker() {
  GameObject* go = GameObject::Create("TargetMarker");
  go->AddComponent<game::Billboard>()->_mask = 1 << kTapTargetLayer;
  GameObject* image = GameObject::Create("TargetImage");
  image->transform().SetParent(&go->transform(), false);
  image->setTag("targetImage");
  image->setLayer(kTapTargetLayer);
  auto* sphere = image->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(0.8f);
  Part(image, "Arrow", MeshShape::Box, {}, {0.5f, 0.7f, 0.05f}, Color::Hex(0xff1744))
      ->gameObject()
      .AddComponent<game::fadeOutText>();  // the marker keeps its red whatever flashes round it
  return go;
}

GameObject* BuildPickup(const char* name, game::Constants::AttackType type, Color color) {
  GameObject* go = GameObject::Create(name);
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->setIsTrigger(true);
  sphere->setRadius(1.6f);
  sphere->setCenter({0, 1.0f, 0});
  Part(go, "Orb", MeshShape::Sphere, {0, 1.0f, 0}, Vector3(1.0f), color)
      ->gameObject()
      .AddComponent<game::RotateBehaviour>()
      ->RotationAmount = {0.0f, 90.0f, 0.0f};
  GameObject* arrow = GameObject::Create("Arrow");
  arrow->transform().SetParent(&go->transform(), false);
  Part(arrow, "Pointer", MeshShape::Box, {0, 2.6f, 0}, {0.3f, 0.8f, 0.3f}, Color::Hex(0xffffff, 0.9f));
  arrow->SetActive(false);
  auto* pickup = go->AddComponent<game::powerCollections>();
  pickup->_tagToCompare = "Player";
  pickup->_attackType = type;
  pickup->arrowObj = arrow;
  GameObject* marker = GameObject::Create("MapMarker");
  marker->transform().SetParent(&go->transform(), false);
  marker->setTag(game::HudMinimap::kPickupTag);
  marker->AddComponent<engine::MinimapMarker>()->color = color;
  pickup->map = marker;
  go->setLayer(kPlayerSensorLayer);  // after its parts, which keep the render layer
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

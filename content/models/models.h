// The game's procedural models: low-poly, smooth-shaded meshes with colours per vertex, built in
// code once per kind and shared by every copy. Animated models come as a tree of joints (child
// objects named after the joint), each carrying the rigid part that moves with it.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace content::models {

using ModelPtr = std::shared_ptr<const engine::Model>;

// A child of `parent` named `name` at `local`, drawing `model` (when given) on the parent's layer.
engine::GameObject* Joint(engine::GameObject* parent, const char* name, engine::Vector3 local, ModelPtr model = {});

// The crocodile, facing +Z with its belly on the ground at the origin: joints "Body", "Head",
// "LowerJaw", "Tail1".."Tail3", "LegFL", "LegFR", "LegBL", "LegBR". Returns the body's renderer,
// the one that wears the skin first.
engine::MeshRenderer* AddCrocodile(engine::GameObject* modelRoot);

// How a person is dressed; picks colours and gear.
enum class Dress { Tourist, Fisherman, Surfer, Swimmer, Hunter, Pursuer, Rider, Lifeguard, Ragdoll };
Dress DressFor(std::string_view kind);
// A person standing on the origin facing +Z: the torso's renderer on `body` (its pivot at the
// hips), joints "Head", "ArmL", "ArmR", "LegL", "LegR" ("HandR" carries what the hand holds).
engine::MeshRenderer* AddHuman(engine::GameObject* body, Dress dress);

// How a hand holds a thing: a gun's barrel runs on along the arm, a blade stands out of the
// fist (forward while the arm hangs).
enum class Grip { AlongArm, OutOfFist };
// Draws `item`, a child of `person` kept where game state wants it, in the person's right hand
// ("HandR" under it) as the hand is drawn. Without a hand it stays drawn where it is.
void DrawInRightHand(engine::GameObject* item, engine::GameObject* person, Grip grip);

// A four-legged animal of that kind ("Deer", "Boar", "Goat", or any other: a generic one), the
// body's renderer on `body` and joints "Head", "LegFL", "LegFR", "LegBL", "LegBR", "Tail".
engine::MeshRenderer* AddAnimal(engine::GameObject* body, std::string_view kind);

// Scenery and props, each a model with its base on the origin facing +Z.
ModelPtr Palm(float height);
ModelPtr Tree(float height);
ModelPtr Hut(engine::Vector3 size);
ModelPtr Umbrella();
ModelPtr Boat(engine::Vector3 hull);
ModelPtr JetSki();
ModelPtr BeachBall();
ModelPtr Shotgun();  // along +Z, the grip at the origin
ModelPtr Machete();
ModelPtr Bird();               // body, head and beak facing +Z
ModelPtr BirdWing(float side);  // -1 the left wing, +1 the right, from the shoulder outwards
ModelPtr Buoy();
ModelPtr Plank(engine::Vector3 size);
ModelPtr JettyDeck(float width, float length, float thickness);

}  // namespace content::models

// The game's particle effects as a scene editor would set up their emitters: one settings
// preset per effect, and a helper that puts an emitter (optionally on a named child) on an
// object. The effect objects keep their own lifetimes; these only say what they look like.
#pragma once

#include "engine/core/engine.h"
#include "engine/particles/particle_system.h"

namespace content::particles {

engine::ParticleSettings BloodSpray();   // droplets flung up from a grab
engine::ParticleSettings BloodPool();    // the dark splat left on the ground
engine::ParticleSettings Flames();       // the fire attack's blaze
engine::ParticleSettings Embers();       // sparks rising from it
engine::ParticleSettings LaunchRing();   // the special attack's launch
engine::ParticleSettings MuzzleFlash();  // the projectile's flash (and a gun's)
engine::ParticleSettings ShellCasing();  // one spent shell tumbling out of a gun
engine::ParticleSettings Impact();       // the projectile's hit
engine::ParticleSettings Trail();        // behind a flying projectile
engine::ParticleSettings WaterSplash();  // spray around the crocodile resting in water
engine::ParticleSettings Wake();         // foam behind the swimming crocodile
engine::ParticleSettings GrowPower();    // golden sparkles of the grow power
engine::ParticleSettings HitSparks();    // the crocodile being hit
engine::ParticleSettings Healing();      // green motes rising when eating heals
engine::ParticleSettings FootPrint();    // one print pressed into the sand, left behind

// An emitter with `settings` on `go`, or on a new child named `child` when one is given.
engine::ParticleSystem* Add(engine::GameObject* go, const engine::ParticleSettings& settings,
                            const char* child = nullptr);

}  // namespace content::particles

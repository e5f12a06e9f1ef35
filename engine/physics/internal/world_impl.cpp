// The physics world's records: Bullet set-up, colliders and bodies entering and leaving the
// world, shapes, compound layouts, body properties and ignored pairs.
#include "engine/physics/internal/world_impl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/internal/bullet_heap.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/internal/contained_pairs.h"
#include "engine/physics/internal/transform_keys.h"
#include "engine/physics/physics_world.h"

namespace engine::detail {
namespace {

// Before main, so every block Bullet takes comes from its own heap.
const bool kBulletHeapInstalled = (InstallBulletHeap(), true);

constexpr float kMinExtent = 1e-4f;  // metres; shapes never shrink below this
constexpr int kAllGroups = kGroupStatic | kGroupStaticTrigger | kGroupDynamic | kGroupKinematic | kGroupBodyTrigger |
                           kGroupCharacter;

// Only pairs that can report, push or be pushed meet in the broadphase.
int MaskFor(int group) {
  // The table must stay symmetric, because the pair filter wants each side's mask to hold the
  // other side's group. Static and kinematic leave each other out, so a wall and a kinematic
  // platform never pair, while a static trigger and a character list each other.
  switch (group) {
    case kGroupStatic: return kGroupDynamic | kGroupBodyTrigger;
    case kGroupStaticTrigger: return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger | kGroupCharacter;
    case kGroupKinematic: return kGroupStaticTrigger | kGroupDynamic | kGroupBodyTrigger;
    case kGroupCharacter: return kGroupStaticTrigger | kGroupDynamic | kGroupBodyTrigger;
    default: return kAllGroups;  // dynamic bodies and triggers on bodies
  }
}

// Child and Out fall to the default, but Link asks only for standalone roles. A body chooses
// between the kinematic and dynamic groups itself in RebuildLayout.
int GroupFor(Role r) {
  switch (r) {
    case Role::Static: return kGroupStatic;
    case Role::StaticTrigger: return kGroupStaticTrigger;
    case Role::BodyTrigger: return kGroupBodyTrigger;
    case Role::Follower: return kGroupKinematic;
    case Role::Character: return kGroupCharacter;
    default: return kGroupStatic;
  }
}

// Bits of a filter group that no mask has, so Bullet's own group test never sees them: the
// object's layer (plus one; 0 for none) and a hash of its owner (0 for none). The pair filter
// reads them from the proxy instead of from the object.
constexpr int kLayerShift = 16, kOwnerShift = 22;
// The layer key takes bits 16 to 21 and the owner hash bits 22 to 30, so both stay clear of the
// group bits 0 to 5 and of the sign bit.
constexpr int kLayerBits = 63, kOwnerBits = 511;

// Layer 8 is stored as 9 << 16, and a layer outside 0 to 31 as 0, which meets everything. The
// values are fixed when the object is added, so a new layer or owner counts only once the object
// joins the world again.
int Stash(const Entry& e) {
  int layer = e.layer >= 0 && e.layer <= 31 ? e.layer + 1 : 0;
  int owner = 0;
  if (e.owner) {
    auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(e.owner)) * 0x9e3779b97f4a7c15ull;
    // The remainder is 0 to 510, so adding one gives 1 to 511 and keeps 0 free for "no owner". Two
    // owners can share a hash, so equal hashes are only a hint.
    owner = static_cast<int>((h >> 40) % kOwnerBits) + 1;
  }
  return layer << kLayerShift | owner << kOwnerShift;
}

// As the pair filter reads and compares them.
int LayerKey(int group) { return group >> kLayerShift & kLayerBits; }
// Key 0 means no valid layer and meets everything; otherwise taking one away gives back the layer
// that Stash stored.
bool KeysMeet(int a, int b) { return a == 0 || b == 0 || WorldImpl::LayersMeet(a - 1, b - 1); }

bool IsStaticRole(Role r) { return r == Role::Static || r == Role::StaticTrigger; }

// Per-second drag as the per-second velocity factor Bullet's damping means, for our fixed step.
float DragToDamping(float drag) {
  if (drag <= 0.0f) return 0.0f;
  float dt = Time::kFixedDeltaTime;
  // Bullet multiplies velocity by (1 - damping)^dt, so this value makes each step divide it by 1 +
  // dt * drag. With a step of 0.02 s and drag 1, damping is 1 - 1.02^-50, about 0.63, and one step
  // divides the speed by 1.02.
  return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

float MaxOf(const Vector3& v) { return std::max({v.x, v.y, v.z}); }

}  // namespace

// Drops the contact points of ignored collider pairs right after the narrowphase, so neither
// the solver nor the pair collection sees them.
class WorldImpl::DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(WorldImpl& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}
  void performDiscreteCollisionDetection() override {
    btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    owner_.DropIgnoredContacts();
  }

 private:
  WorldImpl& owner_;
};

// Group/mask test plus: the parts of one rigid body never meet, nor layers the matrix keeps
// apart. A pair refused here never reaches the narrowphase.
struct WorldImpl::PairFilter final : btOverlapFilterCallback {
  explicit PairFilter(const WorldImpl& w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // The tests up to the owner hashes read only the proxies, so most of the work is done without
    // touching the entries.
    const int g0 = p0->m_collisionFilterGroup, g1 = p1->m_collisionFilterGroup;
    if (!(g0 & p1->m_collisionFilterMask) || !(g1 & p0->m_collisionFilterMask)) return false;
    const int l0 = g0 >> kLayerShift & kLayerBits, l1 = g1 >> kLayerShift & kLayerBits;
    if (l0 != 0 && l1 != 0 && !LayersMeet(l0 - 1, l1 - 1)) return false;
    const int o0 = g0 >> kOwnerShift & kOwnerBits, o1 = g1 >> kOwnerShift & kOwnerBits;
    if (o0 == 0 || o0 != o1) return true;  // no shared owner
    // Equal hashes may still come from two different bodies, so the entries' real owner pointers
    // decide.
    const Entry* a = EntryOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Entry* b = EntryOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    return !(a->owner && a->owner == b->owner) && world.LayersMeet(a->layer, b->layer);
  }
  const WorldImpl& world;
};

WorldImpl& TheWorld() { return PhysicsWorld::Get().impl(); }

WorldImpl::WorldImpl()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      pairCache_(std::make_unique<PairCache>()),
      broadphase_(std::make_unique<Broadphase>(pairCache_.get(), &LayerKey, &KeysMeet)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>(*this)) {
  // The world is made last because it takes raw pointers to the dispatcher, broadphase, solver and
  // configuration. It is also declared after them, so it is destroyed before them.
  world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  dispatcher_->setNearCallback(&NearCallback);
  world_->setForceUpdateAllAabbs(false);  // we refresh moved static objects ourselves
  world_->setGravity(ToBt(gravity_));
}

// Defaulted here because the unique_ptr to PairFilter needs the complete type, which only this
// file defines.
WorldImpl::~WorldImpl() = default;

btDiscreteDynamicsWorld& WorldImpl::world() { return *world_; }

// ---- colliders ---------------------------------------------------------------------------

ColliderState* WorldImpl::StateOf(const Collider& c) { return c.state_; }

// The record is made on first need, which may be an ignore request before the collider has entered
// the world. It survives leaving the world, with its ignore list and built shape, until
// ForgetCollider deletes it.
ColliderState& WorldImpl::StateFor(Collider& c) {
  if (!c.state_) {
    c.state_ = new ColliderState();
    c.state_->collider = &c;
    c.state_->transform = &c.transform();
    c.state_->id = c.GetInstanceID();
  }
  return *c.state_;
}

BodyState* WorldImpl::ResolveBody(const Collider& c) const {
  // The search starts at the collider's own object and goes up, so the nearest body wins.
  // Rigidbodies without a record are passed over; AddBody and RemoveBody rely on this when they
  // set or clear state_ before rehoming colliders.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->state_) return rb->state_;
  return nullptr;
}

void WorldImpl::AddCollider(Collider& c) {
  ColliderState& s = StateFor(c);
  // A second add does nothing. A collider whose shape could not be built is still Out, so a later
  // add tries again.
  if (s.role == Role::Out) Link(s);
}

void WorldImpl::RemoveCollider(Collider& c) {
  ColliderState* s = c.state_;
  if (!s || s->role == Role::Out) return;
  // Only a real removal is noted here. Rehome and RebuildCollider call Unlink directly, so a
  // collider that merely changes its role or shape is not recorded as having left.
  removed_.insert(s->id);
  Unlink(*s);
}

void WorldImpl::ForgetCollider(Collider& c) {
  ColliderState* s = c.state_;
  if (!s) return;
  // Leaving the world comes first: it takes the record out of the world's lists, and a living body
  // sums its ignoreRefs again without this child. After that only the partners' lists still name
  // the collider.
  RemoveCollider(c);
  for (Collider* other : s->ignores)
    if (ColliderState* o = other->state_) {
      std::erase(o->ignores, &c);
      AdjustIgnoreRefs(*o, -1);
      // Each partner stands once in the list and each pair counts once in the total, so one step
      // down per partner is exact.
      --ignoreTotal_;
    }
  delete s;
  c.state_ = nullptr;
}

void WorldImpl::RebuildCollider(Collider& c) {
  ColliderState* s = c.state_;
  if (!s) return;
  // Unlinking comes before the new shape is built, since BuildShape frees the old one and Bullet
  // must not be using it then.
  Unlink(*s);
  s->builtScale = Vector3(0.0f);  // a fresh shape at the next link, now or when enabled
  if (c.isActiveAndEnabled()) Link(*s);
}

void WorldImpl::ColliderMoved(Collider& c) {
  ColliderState* s = c.state_;
  if (!s || s->role == Role::Out) return;
  if (s->role == Role::Child) {
    // A child's centre shifts the body's centre of mass and with it every child's place in the
    // compound, so the whole layout is redone.
    RebuildLayout(*s->body);
    return;
  }
  // The pose key mixes only transform addresses and versions, so a changed centre would not show
  // in it. Clearing the stored key makes the sync see a difference.
  s->poseKey = 0;
  SyncCollider(*s, false);
}

void WorldImpl::SyncCollider(ColliderState& s, bool beforeStep) {
  // Children have no Bullet object of their own; they are placed through their body's compound.
  if (s.role == Role::Out || s.role == Role::Child) return;
  if (!SyncStandalone(s, beforeStep)) Rehome(s);
}

// Linking anew decides role, owner, scale, layer and filter bits from the present state. If no
// shape can be built, the collider stays Out.
void WorldImpl::Rehome(ColliderState& s) {
  Unlink(s);
  Link(s);
}

void WorldImpl::Link(ColliderState& s) {
  Collider& c = *s.collider;
  ShapeDesc d = c.shapeDesc();
  bool character = d.kind == ShapeKind::Character;
  s.trigger = c.isTrigger_ && !character;
  Vector3 scale = c.transform().lossyScale();
  // This return comes before any count or list changes, so the record stays cleanly Out.
  // BuildShape stores the scale even when it fails, so the test for a null shape is what makes a
  // later link try again.
  if ((scale != s.builtScale || !s.shape) && !BuildShape(s, scale)) return;  // e.g. a mesh collider with no mesh
  BodyState* body = ResolveBody(c);
  ++colliderCount_;

  // Only solid primitives join the compound. A trigger must not push, and a mesh has no volume to
  // weigh, so both get their own object that follows the body, as a character does.
  if (body && !s.trigger && !character && d.kind != ShapeKind::Mesh) {
    s.role = Role::Child;
    s.body = body;
    s.owner = body;
    body->children.push_back(&s);
    s.follow = FollowOf(c.transform());
    s.follow->colliders.Add(&s);
    // The layout gives the new child its index, local pose and pose key, and puts the body into
    // the world if this is its first child.
    RebuildLayout(*body);
    return;
  }

  s.owner = body;
  if (body) body->followers.push_back(&s);
  if (character) s.role = Role::Character;
  else if (s.trigger) s.role = body ? Role::BodyTrigger : Role::StaticTrigger;
  else s.role = body ? Role::Follower : Role::Static;

  if (!s.object) s.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *s.object;
  o.setCollisionShape(s.shape);
  // The cast to Entry comes before the conversion to void*, because EntryOf casts back to exactly
  // that type.
  o.setUserPointer(static_cast<Entry*>(&s));
  s.layer = c.gameObject().layer();
  bool isStatic = IsStaticRole(s.role);
  int flags = isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // With forced AABB updates off, Bullet refreshes the bounds of active objects only. Static
  // objects therefore sleep at no cost per step, while the moving roles are kept awake and stay up
  // to date.
  o.forceActivationState(isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);

  ChainKeys k = WalkChain(&c.transform(), nullptr);
  s.poseKey = k.pose;
  s.structKey = k.structure;
  // StandalonePose reads the role and builtScale, so both must be set by now. The pose must in
  // turn be set before the object is added, as Bullet computes its first bounds from it.
  btTransform pose = StandalonePose(s);
  o.setWorldTransform(pose);
  o.setInterpolationWorldTransform(pose);
  int group = GroupFor(s.role);
  // MaskFor compares whole values, so it gets the bare group, without the stashed layer and owner
  // bits.
  world_->addCollisionObject(&o, group | Stash(s), MaskFor(group));
  s.listIndex = standalone_.size();
  standalone_.push_back(&s);
  s.follow = FollowOf(c.transform());
  s.follow->colliders.Add(&s);
}

void WorldImpl::Unlink(ColliderState& s) {
  // Unlinking twice is harmless, and the count below drops once per link.
  if (s.role == Role::Out) return;
  --colliderCount_;
  if (s.follow) {
    s.follow->colliders.Remove(&s);
    Unfollow(s.follow);
  }
  if (s.role == Role::Child) {
    BodyState* b = s.body;
    std::erase(b->children, &s);
    s.body = nullptr;
    s.owner = nullptr;
    s.role = Role::Out;
    s.childIndex = -1;
    // The other children need new indices and a new centre of mass. A dying body skips this, since
    // RemoveBody is moving all its members out and then deletes it.
    if (!b->dying) RebuildLayout(*b);
    return;
  }
  world_->removeCollisionObject(s.object.get());
  // The last record fills the gap, so removal does not shift the list: taking index 1 out of four
  // moves index 3 to 1. If the record is itself the last, it is written over itself and then
  // popped.
  ColliderState* last = standalone_.back();
  standalone_[s.listIndex] = last;
  last->listIndex = s.listIndex;
  standalone_.pop_back();
  if (s.owner) std::erase(s.owner->followers, &s);
  s.owner = nullptr;
  s.role = Role::Out;
}

// Builds the shape for one scale and returns false only for a mesh collider without a triangle.
// The caller must have taken the old shape out of Bullet's use, because it is freed here.
bool WorldImpl::BuildShape(ColliderState& s, const Vector3& scale) {
  ShapeDesc d = s.collider->shapeDesc();
  // A mirrored (negative) scale gives the primitives the same size as a positive one; the mesh
  // case uses the signed scale.
  Vector3 a = glm::abs(scale);
  s.ownedShape.reset();
  s.shape = nullptr;
  s.builtScale = scale;
  constexpr float kPi = math::kPi;
  switch (d.kind) {
    case ShapeKind::Box: {
      // Size is the full edge length, so a 1 x 2 x 1 box at scale (2, 1, 1) gets half extents (1,
      // 1, 0.5) and a volume of 4.
      Vector3 half = glm::max(glm::abs(d.size) * a * 0.5f, Vector3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin is capped at half the smallest half extent, so a plate with a half thickness of
      // 0.02 gets at most 0.01.
      box->setMargin(std::min(box->getMargin(), 0.5f * std::min({half.x, half.y, half.z})));
      s.volume = 8.0f * half.x * half.y * half.z;
      s.ownedShape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: {
      // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 3, 2) becomes
      // 1.5.
      float r = std::max(std::abs(d.radius) * MaxOf(a), kMinExtent);
      s.ownedShape = std::make_unique<btSphereShape>(r);
      s.volume = 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ShapeKind::Capsule:
    case ShapeKind::Character: {
      int axis = d.kind == ShapeKind::Character ? 1 : std::clamp(d.direction, 0, 2);
      float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
      float r = std::max(std::abs(d.radius) * across, kMinExtent);
      // Height includes the round caps, while Bullet wants only the part between them. Radius 0.5
      // and height 2 leave 1; height 0.8 would leave less than nothing, so it becomes 0 and the
      // capsule is a sphere.
      float cylinder = std::max(std::abs(d.height) * a[axis] - 2.0f * r, 0.0f);
      if (axis == 0) s.ownedShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 2) s.ownedShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      else s.ownedShape = std::make_unique<btCapsuleShape>(r, cylinder);
      s.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      break;
    }
    case ShapeKind::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(*s.collider).mesh();
      if (!mesh || mesh->indices.size() < 3) return false;
      // The tree is built from unscaled vertices, so a change of scale alone reuses it and only
      // the wrapper below is made again.
      if (s.mesh != mesh || !s.meshBvh) {
        // The tree points at the index arrays and must go before they are replaced. The arrays in
        // turn point into the mesh's own data without copying it, and the shared pointer in s.mesh
        // keeps that alive.
        s.meshBvh.reset();
        s.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh->indices.size() / 3),
            reinterpret_cast<int*>(const_cast<uint32_t*>(mesh->indices.data())), static_cast<int>(3 * sizeof(uint32_t)),
            static_cast<int>(mesh->vertices.size()), const_cast<btScalar*>(&mesh->vertices[0].x),
            static_cast<int>(sizeof(Vector3)));
        s.meshBvh = std::make_unique<btBvhTriangleMeshShape>(s.meshArrays.get(), true, true);
        s.mesh = mesh;
      }
      if (scale == Vector3(1.0f)) s.shape = s.meshBvh.get();
      else s.ownedShape = std::make_unique<btScaledBvhTriangleMeshShape>(s.meshBvh.get(), ToBt(scale));
      // A mesh never becomes a child, so it adds no weight to a centre of mass.
      s.volume = 0.0f;
      break;
    }
  }
  if (s.ownedShape) s.shape = s.ownedShape.get();
  return true;
}

btTransform WorldImpl::StandalonePose(const ColliderState& s) {
  const Transform& t = *s.transform;
  Quaternion q = t.rotation();
  // The centre is scaled, then rotated: centre (0, 1, 0) at scale 2, turned 90 degrees about z,
  // lies at (-2, 0, 0) from the transform. It uses the scale the shape was built for, not the live
  // one.
  Vector3 p = t.position() + q * (s.collider->center_ * s.builtScale);
  if (s.role == Role::Character) return Translation(p);  // the mover stays upright
  return ToBt(p, q);
}

Bounds WorldImpl::ColliderBounds(const Collider& c) const {
  const ColliderState* s = c.state_;
  if (!s || s->role == Role::Out || !s->shape) return {c.transform().position(), Vector3(0.0f)};
  btTransform t;
  // The body's pose sits at its centre of mass and the child transforms are already shifted to
  // match, so their product is the child's world pose.
  if (s->role == Role::Child) t = s->body->body->getWorldTransform() * s->body->compound->getChildTransform(s->childIndex);
  else t = s->object->getWorldTransform();
  btVector3 lo, hi;
  s->shape->getAabb(t, lo, hi);
  return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
}

// The pose a sync would give a standalone collider, computed the same way; a child, or a
// collider whose scale has changed (a sync would rebuild it), keeps what Bullet has.
Bounds WorldImpl::ColliderBoundsAsPlaced(const Collider& c) const {
  const ColliderState* s = c.state_;
  if (!s || s->role == Role::Out || !s->shape) return {c.transform().position(), Vector3(0.0f)};
  if (s->role == Role::Child || s->transform->lossyScale() != s->builtScale) return ColliderBounds(c);
  btVector3 lo, hi;
  s->shape->getAabb(StandalonePose(*s), lo, hi);
  return Bounds::FromMinMax(ToVec(lo), ToVec(hi));
}

Rigidbody* WorldImpl::AttachedBody(const Collider& c) const {
  // Unlink clears the owner, so a collider outside the world has no attached body.
  const ColliderState* s = c.state_;
  return s && s->owner ? s->owner->rb : nullptr;
}

Collider* WorldImpl::ColliderAt(const btCollisionObject* o, int index) const {
  Entry* e = EntryOf(o);
  if (!e) return nullptr;
  if (!e->isBody) return static_cast<ColliderState*>(e)->collider;
  auto* b = static_cast<BodyState*>(e);
  if (b->children.empty()) return nullptr;
  // The compound is filled in the order of `children`, so Bullet's child index is valid for this
  // list. An index outside it, such as -1, falls back to the first child.
  if (index < 0 || index >= static_cast<int>(b->children.size())) index = 0;
  return b->children[static_cast<size_t>(index)]->collider;
}

bool WorldImpl::QuerySees(const ColliderState& s, int layerMask, bool hitTriggers) {
  if (s.role == Role::Out || (s.trigger && !hitTriggers)) return false;
  // This reads the object's present layer, not the copy stored when the collider entered the
  // world.
  return LayerMask::Contains(layerMask, s.collider->gameObject().layer());
}

// ---- bodies ------------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& rb) {
  // Adding a body that already has a record does nothing.
  if (rb.state_) return;
  auto* b = new BodyState();
  b->isBody = true;
  b->owner = b;
  b->rb = &rb;
  b->compound = std::make_unique<btCompoundShape>(true, 1);
  // Mass and inertia are placeholders until RebuildLayout applies the real properties. There is no
  // motion state, so poses are set on the body directly.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound.get(), btVector3(1, 1, 1));
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(static_cast<Entry*>(b));
  b->body->setLinearVelocity(ToBt(rb.velocity_));
  b->body->setAngularVelocity(ToBt(rb.angularVelocity_));
  b->listIndex = bodies_.size();
  bodies_.push_back(b);
  // The record must be in place before the loop below, because ResolveBody finds only bodies that
  // have one. Colliders under a nearer body still resolve to that body and are left alone.
  rb.state_ = b;
  b->follow = FollowOf(rb.transform());
  b->follow->body = b;
  // Colliders already in the world below it may belong to it now.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true))
    if (ColliderState* s = c->state_; s && s->role != Role::Out && ResolveBody(*c) != s->owner) Rehome(*s);
  RebuildLayout(*b);
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  BodyState* b = rb.state_;
  if (!b) return;
  // The component keeps the velocities so that a later AddBody can start from them.
  if (!b->kinematic) {
    rb.velocity_ = ToVec(b->body->getLinearVelocity());
    rb.angularVelocity_ = ToVec(b->body->getAngularVelocity());
  }
  b->dying = true;
  b->follow->body = nullptr;
  Unfollow(b->follow);
  if (b->inWorld) world_->removeRigidBody(b->body.get());
  b->inWorld = false;
  // Cleared before the members are rehomed, so that each finds the next body further up, or none:
  // a child box then becomes a child there, or a static collider.
  rb.state_ = nullptr;
  // A copy is needed because Rehome erases each member from the lists it came from.
  std::vector<ColliderState*> members = b->children;
  members.insert(members.end(), b->followers.begin(), b->followers.end());
  for (ColliderState* s : members) Rehome(*s);
  BodyState* last = bodies_.back();
  bodies_[b->listIndex] = last;
  last->listIndex = b->listIndex;
  bodies_.pop_back();
  delete b;
}

void WorldImpl::BodyChanged(Rigidbody& rb, bool modeChanged) {
  BodyState* b = rb.state_;
  if (!b) return;
  // A new mode needs another filter group, which Bullet takes only when the body is added, so the
  // body leaves and rejoins. Other properties are set in place.
  if (modeChanged) RebuildLayout(*b);
  else ApplyBodyProperties(*b);
}

// Places all children around a new centre of mass and puts the body back into the world. The body
// is out meanwhile, so its compound, shapes and filter group can change.
void WorldImpl::RebuildLayout(BodyState& b) {
  if (b.inWorld) world_->removeRigidBody(b.body.get());
  b.inWorld = false;
  Transform& t = b.rb->transform();
  btTransform objectPose = ToBt(t.position(), t.rotation());
  btTransform toObject = objectPose.inverse();
  b.builtScale = t.lossyScale();

  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  Vector3 weighted(0.0f);
  float volume = 0.0f;
  b.ignoreRefs = 0;
  for (ColliderState* s : b.children) {
    Transform& ct = s->collider->transform();
    Vector3 scale = ct.lossyScale();
    // The compound has been emptied by now, so replacing a child's shape leaves no stale pointer
    // in it.
    if (scale != s->builtScale) BuildShape(*s, scale);
    Quaternion q = ct.rotation();
    s->childLocal = toObject * ToBt(ct.position() + q * (s->collider->center_ * scale), q);
    // The walk stops below the body's transform, so this key changes when the child moves relative
    // to the body and not when the body itself moves.
    s->poseKey = WalkChain(&ct, &t).pose;
    weighted += ToVec(s->childLocal.getOrigin()) * s->volume;
    volume += s->volume;
    b.ignoreRefs += s->ignoreRefs;
  }
  // Volumes serve as weights: volume 1 at x = 0 and volume 3 at x = 2 give x = 1.5. With no
  // children the object's origin is used.
  b.com = volume > 0.0f ? weighted / volume : Vector3(0.0f);
  // Bullet takes a body's origin as its centre of mass. The children therefore move back by com,
  // and the body's pose below moves forward by it, which leaves their world poses as they were.
  btTransform shift = Translation(-b.com);
  for (size_t i = 0; i < b.children.size(); ++i) {
    b.compound->addChildShape(shift * b.children[i]->childLocal, b.children[i]->shape);
    b.children[i]->childIndex = static_cast<int>(i);
  }

  // This must run before the body is added: it sets b.kinematic, which picks the filter group, and
  // works out inertia from the new compound.
  ApplyBodyProperties(b);
  btTransform pose = objectPose * Translation(b.com);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  b.lastPose = pose;
  b.poseKey = WalkChain(&t, nullptr).pose;
  b.layer = b.rb->gameObject().layer();
  if (b.children.empty()) return;  // nothing to collide with: not simulated
  int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
  world_->addRigidBody(b.body.get(), group | Stash(b), MaskFor(group));
  b.inWorld = true;
  ApplyBodyProperties(b);  // adding resets gravity
}

void WorldImpl::ApplyBodyProperties(BodyState& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  bool wasKinematic = b.kinematic;
  b.kinematic = rb.isKinematic_;
  if (b.kinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    if (wasKinematic) {
      // Bullet derives a kinematic body's speed from its last move; a teleported body that
      // turns dynamic would keep it. It starts from its own (zero) velocity instead.
      body.setLinearVelocity(ToBt(rb.velocity_));
      body.setAngularVelocity(ToBt(rb.angularVelocity_));
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.setInterpolationLinearVelocity(ToBt(rb.velocity_));
      body.setInterpolationAngularVelocity(ToBt(rb.angularVelocity_));
    }
    // The floor keeps a zero or negative mass from reading as immovable, since mass 0 means that
    // to Bullet.
    float mass = std::max(rb.mass_, 1e-4f);
    btVector3 inertia(mass, mass, mass);
    if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(mass, inertia);
    body.setMassProps(mass, inertia);
  }
  // setMassProps marks a body of zero mass as static, so these flags are written after it. Only a
  // kinematic body gets one of the two back.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // A dynamic body is woken and its sleep timer restarted, so that changed properties take effect
  // even if it was resting.
  body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0.0f);
  body.updateInertiaTensor();

  bool gravity = rb.useGravity_ && !b.kinematic;
  // The flag keeps Bullet's world from giving this body its own gravity, either when the body is
  // added or when world gravity changes.
  body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bullet stores gravity as a force worked out from the mass, so this follows setMassProps.
  body.setGravity(gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
  body.setDamping(DragToDamping(rb.drag_), DragToDamping(rb.angularDrag_));

  auto free = [&](RigidbodyConstraints c) { return Any(rb.constraints_ & c) ? 0.0f : 1.0f; };
  btVector3 linear(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                   free(RigidbodyConstraints::FreezePositionZ));
  btVector3 angular(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                    free(RigidbodyConstraints::FreezeRotationZ));
  body.setLinearFactor(linear);
  body.setAngularFactor(angular);
  // The factors act on forces and impulses, not on motion the body already has. With y frozen, a
  // velocity of (3, -2, 1) becomes (3, 0, 1).
  body.setLinearVelocity(body.getLinearVelocity() * linear);
  body.setAngularVelocity(body.getAngularVelocity() * angular);
}

void WorldImpl::SetGravity(const Vector3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bullet's own setGravity passes over sleeping bodies, so each body is set here and those that
  // feel gravity are woken; otherwise a resting body would ignore the change.
  for (BodyState* b : bodies_) {
    bool on = b->rb->useGravity_ && !b->kinematic;
    b->body->setGravity(on ? ToBt(g) : btVector3(0, 0, 0));
    if (on && b->inWorld) b->body->activate(true);
  }
}

// ---- following transforms ----------------------------------------------------------------

Follow* WorldImpl::FollowOf(Transform& t) {
  // A body and the colliders on the same object share one record. The cast relies on Follow being
  // the type set on transforms.
  if (PoseFollow* f = t.follow()) return static_cast<Follow*>(f);
  auto* f = new Follow();
  t.setFollow(f);
  return f;
}

// The caller first takes itself out of the record; its pointer is then cleared, and the record is
// freed only when neither a body nor a collider still uses it.
void WorldImpl::Unfollow(Follow*& f) {
  Follow* record = f;
  f = nullptr;
  if (record->body || !record->colliders.empty()) return;
  if (record->transform) record->transform->setFollow(nullptr);
  delete record;
}

// ---- ignored pairs -----------------------------------------------------------------------

void WorldImpl::AdjustIgnoreRefs(ColliderState& s, int delta) {
  s.ignoreRefs += delta;
  // Contacts of a child are reported on its body's object, so the body must carry the count for
  // DropIgnoredContacts to look at them.
  if (s.role == Role::Child && s.body) s.body->ignoreRefs += delta;
}

void WorldImpl::SetIgnore(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  ColliderState& sa = StateFor(a);
  ColliderState& sb = StateFor(b);
  // Both lists always change together, so looking in one is enough. Asking for the state the pair
  // already has does nothing, which keeps the counts exact.
  bool has = std::find(sa.ignores.begin(), sa.ignores.end(), &b) != sa.ignores.end();
  if (ignore == has) return;
  int delta = ignore ? 1 : -1;
  if (ignore) {
    sa.ignores.push_back(&b);
    sb.ignores.push_back(&a);
    dropped_.insert(PairKey(sa.id, sb.id));
  } else {
    std::erase(sa.ignores, &b);
    std::erase(sb.ignores, &a);
  }
  AdjustIgnoreRefs(sa, delta);
  AdjustIgnoreRefs(sb, delta);
  ignoreTotal_ += delta;
}

bool WorldImpl::IsIgnored(const Collider* a, const Collider* b) const {
  if (!a || !b || !a->state_ || a->state_->ignores.empty()) return false;
  const auto& list = a->state_->ignores;
  return std::find(list.begin(), list.end(), b) != list.end();
}

// ---- the layer collision matrix ---------------------------------------------------------

uint32_t* WorldImpl::LayerRows() {
  // All bits set means that all layers meet. LayersMeet reads only bit b of row a, and pairs come
  // in either order, so a change must write both rows and then call RefilterAll.
  static uint32_t rows[32] = {~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
                              ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
  return rows;
}

void WorldImpl::RefilterAll() {
  // Rehome reorders standalone_ as it goes, so the loop runs over a copy. RebuildLayout leaves
  // bodies_ as it is.
  std::vector<ColliderState*> standalone = standalone_;
  for (ColliderState* s : standalone) Rehome(*s);
  for (BodyState* body : bodies_)
    if (body->inWorld) RebuildLayout(*body);
}

void WorldImpl::DropIgnoredContacts() {
  if (ignoreTotal_ == 0) return;
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const Entry* e0 = EntryOf(m->getBody0());
    const Entry* e1 = EntryOf(m->getBody1());
    // An ignored pair raises the count on both sides, so a zero on either one rules the manifold
    // out without a list search.
    if (!e0 || !e1 || e0->ignoreRefs == 0 || e1->ignoreRefs == 0) continue;
    // Removing a point moves the last one into its place, so counting down skips none.
    for (int j = m->getNumContacts() - 1; j >= 0; --j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      // The test is made per point because one manifold of a compound body can hold contacts of
      // several children, only some of them ignored.
      if (IsIgnored(ColliderAt(m->getBody0(), p.m_index0), ColliderAt(m->getBody1(), p.m_index1)))
        m->removeContactPoint(j);
    }
  }
}

}  // namespace engine::detail

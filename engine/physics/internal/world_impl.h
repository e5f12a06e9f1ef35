// Internal: the Bullet world behind PhysicsWorld and the records it keeps per collider and per
// rigid body. Only engine/physics .cpp files include this. Sections: groups and roles, records,
// the world (lifecycle in world_impl.cpp, sync and step in world_step.cpp, pairs and callbacks
// in contact_events.cpp, queries in queries.cpp, the character mover in character_mover.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/character_controller.h"
#include "engine/physics/internal/broadphase.h"
#include "engine/physics/internal/pair_cache.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

struct BodyState;
struct ColliderState;

// The colliders on one followed transform, the first kept in place: nearly every transform has
// just one, and a sync reads them for every moved transform (a list of its own was one cache
// miss more each). Their order is of no account: a sync sorts what it queues.
class FollowedColliders {
 public:
  void Add(ColliderState* s) {
    if (!first_) first_ = s;
    else more_.push_back(s);
  }
  void Remove(ColliderState* s) {
    std::erase(more_, s);
    if (first_ != s) return;
    first_ = more_.empty() ? nullptr : more_.back();
    if (first_) more_.pop_back();
  }
  bool empty() const { return first_ == nullptr; }
  ColliderState* first() const { return first_; }
  template <class F>
  void ForEach(F&& call) const {
    if (!first_) return;
    call(first_);
    for (ColliderState* s : more_) call(s);
  }

 private:
  ColliderState* first_ = nullptr;  // null only when there are none
  std::vector<ColliderState*> more_;
};

// What the world follows on one Transform: the body of its object and the colliders on it.
// Its transform lists it as moved (Transform::Moved) so a step syncs only what moved.
struct Follow : PoseFollow {
  BodyState* body = nullptr;
  FollowedColliders colliders;
};

// Bullet filter groups: one per way an object takes part. The masks (world_impl.cpp) let only
// pairs through that can move, report or push.
enum Group : int {
  kGroupStatic = 1 << 0,
  kGroupStaticTrigger = 1 << 1,
  kGroupDynamic = 1 << 2,
  kGroupKinematic = 1 << 3,
  kGroupBodyTrigger = 1 << 4,
  kGroupCharacter = 1 << 5,
};

// What every Bullet object's user pointer points at.
struct Entry {
  bool isBody = false;
  BodyState* owner = nullptr;  // the body it moves with (a body names itself); one body's parts never meet
  int ignoreRefs = 0;          // ignored pairs it takes part in (a body counts its children's)
  int layer = 0;               // its object's layer when it entered the world
};

enum class Role : uint8_t {
  Out,            // not in the world
  Static,         // solid, no body
  StaticTrigger,  // trigger, no body
  BodyTrigger,    // trigger moving with a body
  Follower,       // solid mesh moving with a body
  Character,      // character mover capsule
  Child,          // solid part of a body's compound shape
};

// The fields a step reads for every moved or touching collider sit together after the owned
// Bullet objects (whose order, and so the order they are freed in, stays as it was); what only
// linking and shape building read comes last. At thousands of NPCs each line less is a cache
// miss less per collider and step.
struct ColliderState : Entry {
  // The shape as built for `builtScale` (`shape` below is the one in use).
  std::unique_ptr<btCollisionShape> ownedShape;
  std::shared_ptr<const TriangleMesh> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::unique_ptr<btBvhTriangleMeshShape> meshBvh;
  std::unique_ptr<btCollisionObject> object;  // every role but Child

  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's, for good
  int64_t id = 0;
  Role role = Role::Out;
  bool trigger = false;  // as the world treats it (a character mover never is one)
  int childIndex = -1;
  btCollisionShape* shape = nullptr;
  BodyState* body = nullptr;  // Child: the compound it is part of
  uint64_t poseKey = 0, structKey = 0;  // Transform chain as last synced
  uint64_t syncMark = 0;                // the sync that last queued it
  size_t listIndex = 0;                 // in WorldImpl::standalone_
  Vector3 builtScale{0.0f};
  // The callbacks its receivers' components override, as of a scene state and owner body.
  unsigned receiverBits = 0;
  uint64_t receiversEpoch = 0;
  const BodyState* receiversOwner = nullptr;

  float volume = 0.0f;                                   // weights the body's centre of mass
  btTransform childLocal = btTransform::getIdentity();  // Child: pose in the body object's frame
  std::vector<Collider*> ignores;
  Follow* follow = nullptr;  // while in the world
};

struct BodyState : Entry {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderState*> children;   // compound order
  std::vector<ColliderState*> followers;  // standalone colliders that name it owner
  Vector3 com{0.0f};                      // centre of mass in the object's frame
  Vector3 builtScale{1.0f};
  bool inWorld = false;
  bool kinematic = false;
  bool dying = false;
  uint64_t poseKey = 0;
  btTransform lastPose = btTransform::getIdentity();  // as synced or written back
  Vector3 preStepVelocity{0.0f};
  size_t listIndex = 0;  // in WorldImpl::bodies_
  Follow* follow = nullptr;
  uint64_t syncMark = 0;
};

// A reporting pair after a step; `a` has the lower instance id.
struct TouchPair {
  Collider* a = nullptr;
  Collider* b = nullptr;
  int64_t ida = 0, idb = 0;
  bool trigger = false;
  std::vector<ContactPoint> contacts;  // solid pairs, seen from a
  Vector3 relativeVelocity{0.0f};      // b's velocity minus a's
};

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  // ---- colliders (world_impl.cpp)
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ForgetCollider(Collider& c);   // destroyed: free its record
  void RebuildCollider(Collider& c);  // shape or trigger flag changed
  void ColliderMoved(Collider& c);    // centre changed
  Bounds ColliderBounds(const Collider& c) const;
  Bounds ColliderBoundsAsPlaced(const Collider& c) const;  // from its transform, Bullet untouched
  Rigidbody* AttachedBody(const Collider& c) const;

  // ---- bodies (world_impl.cpp)
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodyChanged(Rigidbody& rb, bool modeChanged);
  void SetGravity(const Vector3& g);
  Vector3 gravity() const { return gravity_; }

  // ---- ignored pairs (world_impl.cpp)
  void SetIgnore(Collider& a, Collider& b, bool ignore);
  bool IsIgnored(const Collider* a, const Collider* b) const;

  // ---- the layer collision matrix (world_impl.cpp)
  // Pairs already found were filtered under the old matrix: every object joins anew.
  void RefilterAll();
  static bool LayersMeet(int a, int b) {
    return a < 0 || b < 0 || a > 31 || b > 31 || (LayerRows()[a] >> b & 1u) != 0;
  }
  // Bit b of row a: layers a and b meet. Process-wide, like the layers' names.
  static uint32_t* LayerRows();

  // ---- step (world_step.cpp)
  void Step(float dt);
  void SyncTransforms(bool beforeStep);
  void SyncCollider(ColliderState& s, bool beforeStep);

  // ---- pairs and callbacks (contact_events.cpp)
  void PrunePairs();

  // ---- queries (queries.cpp)
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
               RaycastHit* hit);
  void Overlap(const Vector3& position, float radius, int layerMask, bool hitTriggers, std::vector<Collider*>& out);

  // ---- character mover (character_mover.cpp)
  // Pushes a character mover out of what it overlaps where it stands; returns the displacement.
  Vector3 ResolveCharacter(CharacterController& cc);
  CollisionFlags MoveCharacter(CharacterController& cc, const Vector3& motion, std::vector<ControllerColliderHit>& hits,
                               Vector3& displacement);

  // ---- shared helpers
  static Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr; }
  static ColliderState* StateOf(const Collider& c);
  Collider* ColliderAt(const btCollisionObject* o, int childIndex) const;
  // Whether a query with this mask and trigger choice sees the collider.
  static bool QuerySees(const ColliderState& s, int layerMask, bool hitTriggers);
  static btTransform StandalonePose(const ColliderState& s);

  btDiscreteDynamicsWorld& world();
  int colliderCount() const { return colliderCount_; }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int pairCount() const { return static_cast<int>(pairs_.size()); }

  bool queriesHitTriggers = true;
  bool autoSync = true;
  double lastRawSeconds = 0.0;
  double lastStepSeconds = 0.0;

 private:
  class DynamicsWorld;
  struct PairFilter;

  ColliderState& StateFor(Collider& c);
  BodyState* ResolveBody(const Collider& c) const;
  void Link(ColliderState& s);
  void Unlink(ColliderState& s);
  void Rehome(ColliderState& s);
  bool BuildShape(ColliderState& s, const Vector3& scale);
  void RebuildLayout(BodyState& b);
  void ApplyBodyProperties(BodyState& b);
  void AdjustIgnoreRefs(ColliderState& s, int delta);
  Follow* FollowOf(Transform& t);
  void Unfollow(Follow*& f);
  void TakeMoved();  // queues the records of moved transforms, in list order
  bool SyncStandalone(ColliderState& s, bool beforeStep);  // false: needs Rehome
  void SyncBody(BodyState& b, bool beforeStep);
  // A sync in two halves: what a moved record needs (worked out anywhere, writing only the
  // record), then telling Bullet (main thread, list order). Serial: SyncBody does it all.
  enum class SyncVerdict : uint8_t { Serial, Unmoved, Relink, Pose };
  // The pose is only read for a Pose verdict; it starts set so that the other verdicts do not
  // carry an uninitialised one.
  struct StandaloneSync {
    btTransform pose = btTransform::getIdentity();
    btCollisionObject* object = nullptr;
    SyncVerdict verdict = SyncVerdict::Relink;
    bool updateAabb = false;
  };
  struct BodySync {
    btTransform pose = btTransform::getIdentity();
    btRigidBody* body = nullptr;
    SyncVerdict verdict = SyncVerdict::Serial;
    bool kinematic = false, updateAabb = false;
  };
  StandaloneSync PlanStandalone(ColliderState& s, bool beforeStep) const;
  void ApplyStandalone(const StandaloneSync& p);
  static BodySync PlanBody(BodyState& b, bool beforeStep);
  static BodySync PlainMove(BodyState& b, const Transform& t, uint64_t poseKey, bool beforeStep);
  void ApplyBody(const BodySync& p);
  void WriteBack();
  void DropIgnoredContacts();
  void SendTrigger(int phase, Collider& self, Collider& other, int64_t selfId, int64_t otherId);
  void SendCollision(int phase, Collider& self, const Collision& c, int64_t selfId, int64_t otherId);
  bool Gone(int64_t a, int64_t b) const;
  // Calls `call(component)` on every receiver of self's events that overrides a callback in
  // `bits`, until a side of the pair is gone.
  template <class F>
  void SendToReceivers(Collider& self, unsigned bits, int64_t selfId, int64_t otherId, F&& call);
  bool HasReceiver(Collider& self, unsigned bits) const;
  unsigned ReceiverBits(Collider& self) const;
  static unsigned CollisionBit(int phase);
  // One manifold's reporting pair as the workers find it; `points` marks its contact points.
  struct GatheredPair {
    Collider* a = nullptr;
    Collider* b = nullptr;
    int64_t ida = 0, idb = 0;
    Vector3 relativeVelocity{0.0f};
    int manifold = 0;
    uint8_t points = 0;
    bool trigger = false, swap = false;
  };
  static constexpr int kManifoldPoints = MANIFOLD_CACHE_SIZE;  // at most one pair per point
  int GatherManifold(int index, GatheredPair* out) const;
  void CollectPairs();
  void DiffAndDispatch();
  void Deliver(int phase, const TouchPair& p);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<PairCache> pairCache_;  // outlives the broadphase that uses it
  std::unique_ptr<Broadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;  // a DynamicsWorld
  Vector3 gravity_{0.0f, -9.81f, 0.0f};

  std::vector<ColliderState*> standalone_;
  std::vector<ColliderState*> rehome_;  // found while syncing, handled after
  std::vector<uint32_t> movedStandalone_, movedBodies_;  // list indices queued by TakeMoved
  std::vector<StandaloneSync> standaloneSyncs_;            // one per movedStandalone_
  std::vector<BodySync> bodySyncs_;                        // one per movedBodies_
  std::vector<uint8_t> scanMarks_;
  uint64_t syncMark_ = 0;
  std::vector<BodyState*> bodies_;
  int colliderCount_ = 0;
  int ignoreTotal_ = 0;

  std::vector<TouchPair> pairs_;    // after the last step, sorted by ids
  std::vector<TouchPair> current_;  // being collected
  std::vector<GatheredPair> gathered_;  // kManifoldPoints slots per manifold, filled from each chunk's start
  std::vector<int> gatheredCounts_;     // per chunk
  struct Event {
    uint8_t phase;  // 0 enter, 1 stay, 2 exit
    bool exited;    // index into exits_, else into pairs_
    uint32_t index;
  };
  std::vector<Event> events_;
  std::vector<TouchPair> exits_;
  Collision collision_;  // the record handed to collision callbacks, reused
  // Colliders that left the world since the last diff (their pairs end without an exit) and
  // pairs ignored since then.
  std::unordered_set<int64_t> removed_;
  std::set<std::pair<int64_t, int64_t>> dropped_;

};

// The world every collider, body and query uses (creates and registers the system on first use).
WorldImpl& TheWorld();
// The world if something has created it already.
WorldImpl* ExistingWorld();

inline std::pair<int64_t, int64_t> PairKey(int64_t a, int64_t b) { return a < b ? std::pair(a, b) : std::pair(b, a); }

}  // namespace engine::detail

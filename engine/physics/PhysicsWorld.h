#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeCasts.h"

namespace engine {

class Collider;
class Rigidbody;

// The world's physics (world.Service<PhysicsWorld>()): colliders in a Bullet collision world with a
// dynamic-tree broadphase, ray and sphere casts, and trigger hooks.
//
// Each fixed step: bodies move by their velocity, colliders follow their transforms, then the
// trigger hooks run. A pair of overlapping colliders gets hooks when one of them is a trigger and
// one side has a rigid body. Exits come first, then enters, then stays, each in the order the
// colliders were created; a hook reaches every component of the collider's object and of its rigid
// body's object, if that is another one, unless the object is inactive. A collider that is disabled
// or whose object is deactivated ends its pairs with exits. A destroyed collider ends them without
// any hook, as in the usual engines: the other side must not rely on an exit from a destroyed object.
//
// Masks are bit sets of layers (1 << layer). Casts do not report a collider they start inside (for
// a sphere: touching); mesh colliders are hit on the front of their triangles.
class PhysicsWorld : public Subsystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;
  bool queriesHitBackfaces = false;

  // The nearest hit within maxDistance (may be infinite) along the direction (any length).
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int mask, RaycastHit& hit);
  bool Raycast(const Ray& ray, float maxDistance, int mask, RaycastHit& hit);
  // One hit per collider, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int mask);
  // A sphere swept from the origin: `distance` is how far its centre travelled before the contact
  // at `point`.
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int mask, RaycastHit& hit);
  bool SphereCast(const Ray& ray, float radius, float maxDistance, int mask, RaycastHit& hit);

  // Brings every collider whose transform moved up to date; steps and queries do it themselves.
  void SyncTransforms();
  void OnFixedStep(float dt) override;

  std::size_t ColliderCount() const { return colliders_.size(); }
  std::size_t TriggerPairCount() const { return triggerPairs_.size(); }

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Bullet;
  struct TriggerPair {
    Ref<Collider> a;  // the one created first
    Ref<Collider> b;
  };
  using PairKey = std::pair<std::uint64_t, std::uint64_t>;

  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  bool Accepts(const Collider& collider, int mask) const;
  template <class Visit>
  void CastThroughBroadphase(const CastQuery& query, Visit&& visit);
  bool CastNearest(CastQuery query, int mask, RaycastHit& hit);
  std::map<PairKey, TriggerPair> FindTouchingTriggers();
  void UpdateTriggers();

  std::unique_ptr<Bullet> bullet_;
  std::vector<Collider*> colliders_;  // enabled colliders on active objects
  std::vector<Rigidbody*> bodies_;
  std::map<PairKey, TriggerPair> triggerPairs_;
};

}  // namespace engine

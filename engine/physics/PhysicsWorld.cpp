/*
 * Answers casts and raises trigger hooks for the registered colliders: Bullet's tree finds
 * candidates by their boxes, then each collider's own Cast or Bullet's contact test decides. Casts
 * sync the transforms before they read the tree. A fixed step moves the bodies, syncs, and
 * compares the touching pairs with those of the step before to sort them into exits, enters and
 * stays. Colliders and bodies are listed as raw pointers, and their physics_ back pointer tells
 * whether they are listed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Bullet is used for its broadphase (a dynamic AABB tree) and its narrowphase contact tests. Pairs
// are found per trigger on demand, so the broadphase keeps no pair cache.
struct PhysicsWorld::Bullet {
  // Later members keep pointers to earlier ones, so this order matters: the collision world is
  // built last and destroyed first.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btNullPairCache noPairs;
  btDbvtBroadphase broadphase{&noPairs};
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

namespace {

// Relies on every object in the broadphase carrying its Collider as the user pointer.
Collider* ColliderOf(const btBroadphaseProxy* proxy) {
  return static_cast<Collider*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

template <class Visit>
struct BroadphaseRay : btBroadphaseRayCallback {
  BroadphaseRay(Vec3 direction, float length, Visit& visit) : visit_(visit) {
    for (int i = 0; i < 3; ++i) {
      // An axis the ray does not move along gets a huge inverse in place of a division by zero.
      // Direction (0, -1, 0) gives a -1 in the middle and signs 0, 1, 0.
      m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    // A distance in world units, because MakeQuery has made the direction unit length. It is not
    // shortened as hits are found.
    m_lambda_max = length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // Colliders arrive in tree order, not by distance, so the visitor must do its own comparing or
    // sorting.
    visit_(*ColliderOf(proxy));
    return true;
  }
  Visit& visit_;
};

struct BroadphaseBox : btBroadphaseAabbCallback {
  bool process(const btBroadphaseProxy* proxy) override {
    found.push_back(ColliderOf(proxy));
    return true;
  }
  std::vector<Collider*> found;
};

struct TouchTest : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet can report points that are close but still apart, with a positive distance; only
    // contact or overlap counts.
    if (point.getDistance() <= 0.0f) touching = true;
    return 0.0f;
  }
  bool touching = false;
};

RaycastHit MakeHit(Collider& collider, const CastHit& cast) {
  RaycastHit hit;
  hit.point = cast.point;
  hit.normal = cast.normal;
  hit.distance = cast.distance;
  hit.triangleIndex = cast.triangleIndex;
  hit.collider = &collider;
  Rigidbody* body = collider.AttachedRigidbody();
  hit.rigidbody = body;
  hit.transform = body ? &body->transform : &collider.transform;
  return hit;
}

bool MakeQuery(Vec3 origin, Vec3 direction, float maxDistance, float radius, CastQuery& query) {
  const float length = glm::length(direction);
  // The negated comparisons also turn away NaN. An infinite maxDistance passes, an infinite
  // direction does not.
  if (!(length > 0.0f) || !(maxDistance >= 0.0f) || !std::isfinite(length)) return false;
  query.origin = origin;
  // Makes hit distances independent of the direction's length: (0, 0, -5) with maxDistance 10
  // reaches 10 units, not 50.
  query.direction = direction / length;
  query.maxDistance = maxDistance;
  query.radius = std::max(radius, 0.0f);
  return true;
}

enum class ETriggerPhase { Enter, Stay, Exit };

// Every component of the collider's object, and of its rigid body's object when that is another.
std::vector<Ref<Component>> Receivers(const Collider& collider) {
  // A snapshot of references, since a hook may add or destroy components while the list is being
  // walked.
  std::vector<Ref<Component>> out;
  const auto addObject = [&](const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return;
    for (const auto& c : object.Components())
      if (!c->IsDestroyed()) out.emplace_back(c.get());
  };
  addObject(collider.gameObject);
  if (const Rigidbody* body = collider.AttachedRigidbody(); body && &body->gameObject != &collider.gameObject)
    addObject(body->gameObject);
  return out;
}

void Deliver(ETriggerPhase phase, const Ref<Collider>& self, const Ref<Collider>& other) {
  // An earlier hook of the same step may have destroyed either collider.
  if (!self || !other) return;
  for (const Ref<Component>& receiver : Receivers(*self)) {
    // Both are looked up again for each receiver, because the hook just run may have destroyed
    // them.
    Component* c = receiver.Get();
    Collider* o = other.Get();
    if (!c || !o) continue;
    switch (phase) {
      case ETriggerPhase::Enter: c->OnTriggerEnter(*o); break;
      case ETriggerPhase::Stay: c->OnTriggerStay(*o); break;
      case ETriggerPhase::Exit: c->OnTriggerExit(*o); break;
    }
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& /*world*/) : bullet_(std::make_unique<Bullet>()) {
  bullet_->broadphase.m_deferedcollide = true;  // no pair search on every move: nobody reads pairs
}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    c->Leave(bullet_->world);
    c->physics_ = nullptr;
  }
  // Rigidbody tests this pointer when it is disabled or destroyed, so a body that outlives the
  // world does not call back into it.
  for (Rigidbody* b : bodies_) b->physics_ = nullptr;
}

void PhysicsWorld::Add(Collider& collider) {
  // A collider that already belongs to a world is left alone, which keeps duplicates out of the
  // list.
  if (collider.physics_) return;
  collider.physics_ = this;
  collider.syncedPose_ = 0;
  colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
  // Makes a repeated removal, or one asked of the wrong world, do nothing.
  if (collider.physics_ != this) return;
  collider.Leave(bullet_->world);
  collider.physics_ = nullptr;
  std::erase(colliders_, &collider);
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body.physics_) return;
  body.physics_ = this;
  bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  if (body.physics_ != this) return;
  body.physics_ = nullptr;
  std::erase(bodies_, &body);
}

void PhysicsWorld::SyncTransforms() {
  for (Collider* c : colliders_) c->Sync(bullet_->world);
}

void PhysicsWorld::OnFixedStep(float dt) {
  // Bodies must move before the sync so that their colliders follow in the same step, and triggers
  // come last because their search reads the tree without syncing.
  for (Rigidbody* body : bodies_) body->Integrate(dt, gravity);
  SyncTransforms();
  // Moved leaves are reinserted as they move; a pass of rebalancing keeps the tree shallow.
  for (btDbvt& tree : bullet_->broadphase.m_sets) tree.optimizeIncremental(1);
  UpdateTriggers();
}

bool PhysicsWorld::Accepts(const Collider& collider, int mask) const {
  const int layer = collider.gameObject.layer;
  // The range is tested first because shifting by a negative count or by 32 and more is undefined.
  // Mask 33 accepts layer 5 (33 >> 5 is 1) and rejects layer 1 (33 >> 1 is 16, low bit 0).
  if (layer < 0 || layer >= 32 || ((static_cast<unsigned>(mask) >> layer) & 1u) == 0) return false;
  return queriesHitTriggers || !collider.isTrigger;
}

template <class Visit>
void PhysicsWorld::CastThroughBroadphase(const CastQuery& query, Visit&& visit) {
  SyncTransforms();
  // The end point needs a finite length: infinity times a zero direction component would be NaN.
  const float reach = std::min(query.maxDistance, CAST_REACH);
  // Growing the boxes by the radius turns the sphere sweep into a ray test. With radius 0.5, a box
  // 0.3 beside the ray is still a candidate, and the collider's Cast settles it.
  const Vec3 grow(query.radius);
  BroadphaseRay<Visit> ray(query.direction, reach, visit);
  bullet_->broadphase.rayTest(ToBullet(query.origin), ToBullet(query.origin + query.direction * reach), ray,
                              ToBullet(-grow), ToBullet(grow));
}

bool PhysicsWorld::CastNearest(CastQuery query, int mask, RaycastHit& hit) {
  query.hitBackfaces = queriesHitBackfaces;
  Collider* nearest = nullptr;
  CastHit best;
  CastThroughBroadphase(query, [&](Collider& c) {
    if (!Accepts(c, mask)) return;
    CastQuery q = query;
    // Later colliders need only look as far as the best hit so far.
    if (nearest) q.maxDistance = best.distance;
    CastHit h;
    if (!c.Cast(q, h)) return;
    // Equal distances go to the lower Id, so the answer does not depend on the order of the tree
    // walk.
    if (!nearest || h.distance < best.distance || (h.distance == best.distance && c.Id() < nearest->Id())) {
      nearest = &c;
      best = h;
    }
  });
  if (!nearest) return false;
  hit = MakeHit(*nearest, best);
  return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int mask, RaycastHit& hit) {
  CastQuery query;
  return MakeQuery(origin, direction, maxDistance, 0.0f, query) && CastNearest(query, mask, hit);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int mask, RaycastHit& hit) {
  return Raycast(ray.origin, ray.direction, maxDistance, mask, hit);
}

bool PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, int mask, RaycastHit& hit) {
  CastQuery query;
  return MakeQuery(origin, direction, maxDistance, radius, query) && CastNearest(query, mask, hit);
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, int mask, RaycastHit& hit) {
  return SphereCast(ray.origin, radius, ray.direction, maxDistance, mask, hit);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int mask) {
  CastQuery query;
  if (!MakeQuery(ray.origin, ray.direction, maxDistance, 0.0f, query)) return {};
  query.hitBackfaces = queriesHitBackfaces;
  std::vector<std::pair<Collider*, CastHit>> found;
  CastThroughBroadphase(query, [&](Collider& c) {
    CastHit h;
    // Each collider is cast over the full range, since a nearer hit must not hide the farther
    // ones.
    if (Accepts(c, mask) && c.Cast(query, h)) found.emplace_back(&c, h);
  });
  // Ids break ties here too, giving the same order on each call whatever the tree's shape.
  std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance
                                                  : x.first->Id() < y.first->Id();
  });
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const auto& [c, h] : found) hits.push_back(MakeHit(*c, h));
  return hits;
}

std::map<PhysicsWorld::PairKey, PhysicsWorld::TriggerPair> PhysicsWorld::FindTouchingTriggers() {
  // Remembers the body lookup for colliders that meet several triggers. It lasts for this search
  // only, during which no hooks run that could change the answer.
  std::unordered_map<const Collider*, bool> hasBody;
  const auto bodied = [&](const Collider& c) {
    auto [it, added] = hasBody.try_emplace(&c, false);
    if (added) it->second = c.AttachedRigidbody() != nullptr;
    return it->second;
  };
  std::map<PairKey, TriggerPair> touching;
  BroadphaseBox candidates;
  for (Collider* trigger : colliders_) {
    if (!trigger->isTrigger || !trigger->InWorld()) continue;
    const btBroadphaseProxy* proxy = trigger->Object().getBroadphaseHandle();
    // The list is reused, so the previous trigger's candidates must go first.
    candidates.found.clear();
    bullet_->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, candidates);
    for (Collider* other : candidates.found) {
      // The box search also finds the trigger itself. For triggers with Ids 3 and 7, the pair is
      // tested from 3's side and skipped from 7's.
      if (other == trigger || (other->isTrigger && other->Id() < trigger->Id()))
        continue;  // a trigger pair is seen from both ends
      // Comes before the contact test because it is much cheaper and drops pairs in which neither
      // side has a body.
      if (!bodied(*trigger) && !bodied(*other)) continue;
      TouchTest test;
      bullet_->world.contactPairTest(&trigger->Object(), &other->Object(), test);
      if (!test.touching) continue;
      // Lower Id first gives a pair the same key at every step, whichever side is the trigger:
      // trigger 9 and collider 4 make {4, 9}. Two steps can be compared only because of this.
      Collider* first = trigger->Id() < other->Id() ? trigger : other;
      Collider* second = first == trigger ? other : trigger;
      touching.emplace(PairKey{first->Id(), second->Id()}, TriggerPair{first, second});
    }
  }
  return touching;
}

void PhysicsWorld::UpdateTriggers() {
  std::map<PairKey, TriggerPair> touching = FindTouchingTriggers();
  // If pairs 1-2 and 1-3 touched before and 1-3 and 2-5 touch now, 1-2 exits, 1-3 stays and 2-5
  // enters.
  std::vector<TriggerPair> exits, enters, stays;
  for (const auto& [key, pair] : triggerPairs_)
    if (!touching.count(key) && pair.a && pair.b) exits.push_back(pair);  // a destroyed side ends the pair quietly
  for (const auto& [key, pair] : touching) (triggerPairs_.count(key) ? stays : enters).push_back(pair);
  // Replaces the old set only after both comparisons have read it, and before the hooks, which
  // work from the three copied lists.
  triggerPairs_ = std::move(touching);

  // Hooks may disable, move or destroy anything; what they change shows at the next step.
  const auto deliver = [](ETriggerPhase phase, const std::vector<TriggerPair>& pairs) {
    for (const TriggerPair& pair : pairs) {
      // Each side is told about the other. If the first call destroys a collider of the pair, the
      // second returns at once.
      Deliver(phase, pair.a, pair.b);
      Deliver(phase, pair.b, pair.a);
    }
  };
  deliver(ETriggerPhase::Exit, exits);
  deliver(ETriggerPhase::Enter, enters);
  deliver(ETriggerPhase::Stay, stays);
}

}  // namespace engine

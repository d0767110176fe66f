#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` around `center`, both in local space, turned with the transform.
class BoxCollider : public Collider {
 public:
  Vec3 Center() const { return center_; }
  Vec3 Size() const { return size_; }
  void SetCenter(Vec3 center);
  void SetSize(Vec3 size);

 private:
  Placement Place(Vec3 position, Quat rotation, Vec3 lossyScale) override;
  std::unique_ptr<btCollisionShape> CreateShape() override;
  bool Cast(const CastQuery& query, CastHit& hit) const override;

  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
  Vec3 worldCenter_{0.0f};
  Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 halfExtents_{0.0f};
};

}  // namespace engine

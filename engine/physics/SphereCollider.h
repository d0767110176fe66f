#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center` (local space). Its world radius takes the largest axis of the lossy scale.
class SphereCollider : public Collider {
 public:
  Vec3 Center() const { return center_; }
  float Radius() const { return radius_; }
  void SetCenter(Vec3 center);
  void SetRadius(float radius);

 private:
  Placement Place(Vec3 position, Quat rotation, Vec3 lossyScale) override;
  std::unique_ptr<btCollisionShape> CreateShape() override;
  bool Cast(const CastQuery& query, CastHit& hit) const override;

  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  Vec3 worldCenter_{0.0f};
  float worldRadius_ = 0.0f;
};

}  // namespace engine

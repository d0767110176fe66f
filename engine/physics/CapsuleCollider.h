#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around `center` along a local axis (0 x, 1 y, 2 z). `height` is the whole length,
// caps included; it never gets shorter than the diameter.
class CapsuleCollider : public Collider {
 public:
  Vec3 Center() const { return center_; }
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  int Direction() const { return direction_; }
  void SetCenter(Vec3 center);
  void SetRadius(float radius);
  void SetHeight(float height);
  void SetDirection(int axis);

 private:
  Placement Place(Vec3 position, Quat rotation, Vec3 lossyScale) override;
  std::unique_ptr<btCollisionShape> CreateShape() override;
  bool Cast(const CastQuery& query, CastHit& hit) const override;

  Vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
  Vec3 worldA_{0.0f};  // the centres of the two caps
  Vec3 worldB_{0.0f};
  float worldRadius_ = 0.0f;
};

}  // namespace engine

/*
 * Lays a flat layout on a curved body. The constructor fixes a frame at the centre hit, and Place
 * steps along that frame, then casts a ray to find the real surface. The projector is held by
 * reference and must outlive the decal.
 */
#include "content/patients/SurfaceDecal.h"

#include "content/meshes/MeshTypes.h"

namespace content {

SurfaceDecal::SurfaceDecal(const SurfaceProjector& projector, const SurfaceHit& center, float scale)
    : projector_(projector), center_(center.point), normal_(center.normal), scale_(scale) {
  const engine::Quat rotation = engine::LookRotation(-normal_, Vec3(0.0f, 1.0f, 0.0f));
  right_ = rotation * Vec3(1.0f, 0.0f, 0.0f);
  up_ = rotation * Vec3(0.0f, 1.0f, 0.0f);
}

SurfaceDecal::Placed SurfaceDecal::Place(Vec2 unit, float height) const {
  const Vec3 guess = center_ + (right_ * unit.x + up_ * unit.y) * scale_;
  // Straight down the decal's own normal, so the layout is not stretched where the body curves.
  if (const auto hit = projector_.Raycast(guess + normal_ * 0.3f, -normal_))
    return {hit->point + hit->normal * height, hit->normal};
  // On a miss, such as past the body's edge, the point stays on the flat plane.
  return {guess + normal_ * height, normal_};
}

engine::Quat SurfaceDecal::Rotation() const { return engine::LookRotation(-normal_, Vec3(0.0f, 1.0f, 0.0f)); }

}  // namespace content

#include "content/operations/StageSurface.h"

#include "engine/render/Renderer.h"

namespace content {

std::optional<SurfaceProjector> StageSurface::Of(const PatientParts& parts) {
  const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get();
  if (!body || !body->SharedMesh()) return std::nullopt;
  return SurfaceProjector(*body->SharedMesh());
}

SurfaceProjector StageSurface::Of(const PatientDescriptor& patient) {
  return SurfaceProjector(patient.body.shape.Build(BODY_DETAIL, patient.body.color));
}

std::optional<SurfaceHit> StageSurface::FromAbove(const SurfaceProjector& skin, engine::Vec2 xz) {
  const float above = skin.Max().y + 1.0f;
  return skin.Raycast(engine::Vec3(xz.x, above, xz.y), engine::Vec3(0.0f, -1.0f, 0.0f));
}

}  // namespace content

#include "content/patients/ArmBuilder.h"

#include <vector>

#include "content/meshes/MeshFactory.h"
#include "content/meshes/MeshTypes.h"
#include "content/meshes/SceneParts.h"
#include "engine/core/World.h"

namespace content {

using engine::SceneObject;

namespace {

// The frame of the left shoulder whose outward direction is `out`.
Quat ShoulderRotation(Vec3 out) {
  out.y *= 0.3f;  // arms stand out more sideways than the body's slope
  out = glm::normalize(out);
  const Vec3 up = glm::normalize(Vec3(0.0f, 1.0f, 0.0f) - out * out.y);
  return glm::normalize(glm::quat_cast(glm::mat3(out, up, glm::cross(out, up))));
}

Mesh ArmMesh(const PatientDescriptor::Arms& a) {
  const Mesh parts[2] = {MeshFactory::Capsule(a.radius, a.length + a.radius, 16, 4, a.color),
                         MeshFactory::Sphere(a.handRadius, 20, 12, a.handColor)};
  const engine::Mat4 places[2] = {
      MeshFactory::Trs(Vec3(0.5f * (a.length - a.radius), 0.0f, 0.0f), engine::Euler(0.0f, 0.0f, 90.0f)),
      MeshFactory::Trs(Vec3(a.length, 0.0f, 0.0f))};
  return MeshFactory::Merge(parts, places);
}

}  // namespace

void ArmBuilder::Build(SceneObject& model, const SurfaceProjector& projector, const PatientDescriptor::Arms& a,
                       std::shared_ptr<const engine::AnimatorController> controller, PatientParts& parts) {
  const auto material = SceneParts::Toon("Arm", 0.25f);
  for (const float side : {1.0f, -1.0f}) {
    const bool onFront = a.x > 0.0f;
    const std::optional<SurfaceHit> hit =
        onFront ? projector.Front(engine::Vec2(side * a.x, a.y)) : projector.Side(side, a.y, a.z);
    Vec3 point = hit ? hit->point : Vec3(side * projector.Max().x, a.y, a.z);
    Vec3 normal = hit ? hit->normal : Vec3(side, 0.0f, 0.0f);
    // Arms on the front still reach out sideways.
    if (onFront) normal = glm::normalize(Vec3(side, 0.0f, 0.0f) + normal * 0.6f);
    if (normal.x * side < 0.2f) normal = glm::normalize(Vec3(side, normal.y, normal.z));
    point -= normal * (0.5f * a.radius);

    // Both frames are worked out as a left arm; the right one is then mirrored across x = 0.
    const Vec3 leftNormal(std::abs(normal.x), normal.y, normal.z);
    Quat rotation = ShoulderRotation(leftNormal);
    if (side < 0.0f) rotation = Quat(rotation.w, rotation.x, -rotation.y, -rotation.z);

    SceneObject& arm = SceneParts::Child(model, side > 0.0f ? "ArmL" : "ArmR", point, rotation, Vec3(side, 1.0f, 1.0f));
    SceneObject& swing = SceneParts::Child(arm, "Swing", Vec3(0.0f), engine::Euler(0.0f, 0.0f, REST_ANGLE));
    // The arm is round about x: a z flip hides the mirror.
    SceneObject& holder =
        SceneParts::Child(swing, "Arm", Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, side));
    SceneParts::AddMesh(holder, ArmMesh(a), material, true);

    engine::Animator& animator = arm.AddComponent<engine::Animator>();
    animator.SetController(controller);
    if (side > 0.0f) {
      parts.leftArm = arm;
      parts.leftArmAnimator = animator;
    } else {
      parts.rightArm = arm;
      parts.rightArmAnimator = animator;
    }
  }
}

}  // namespace content

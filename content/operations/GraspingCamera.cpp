/*
 * Places a virtual camera under the patient's root so that the given segments, the eyes, the waste
 * tray and the body's full width fit a portrait picture. Frame gathers these as one box in the
 * root's space, takes the aim from its centre and the distance from its width, then stands the
 * camera above and in front. Called again with the same name, it moves the camera it made before.
 */
#include "content/operations/GraspingCamera.h"

#include <algorithm>
#include <cmath>

#include "content/level/WasteTrayBuilder.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/level/CameraManager.h"
#include "game/level/WasteTray.h"

namespace content {

namespace {
constexpr const char* TRAY_PLACE = "TrayPlace";
constexpr float LENS_FOV = 45.0f;
constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;  // the narrow side decides the distance
constexpr float MARGIN = 0.12f;
constexpr float MIN_DISTANCE = 2.2f, MAX_DISTANCE = 3.6f;
const engine::Vec3 TRAY_HALF_SIZE(WasteTrayBuilder::WIDTH * 0.5f, 0.0f, WasteTrayBuilder::DEPTH * 0.5f);

// A missing object comes back as the root's origin, which would stretch the box, so Frame skips
// empty ends before asking.
engine::Vec3 LocalOf(const engine::Transform& root, const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.Get();
  return o ? root.InverseTransformPoint(o->transform.Position()) : engine::Vec3(0.0f);
}
}  // namespace

engine::VirtualCamera* GraspingCamera::Frame(const PatientParts& parts, std::vector<OperationCamera::Segment> segments,
                                             const char* name) {
  engine::SceneObject* root = parts.root.Get();
  if (!root || segments.empty()) return nullptr;
  // Where the tray stands beside the patient, in the patient's own space.
  engine::SceneObject* tray = root->FindChild(TRAY_PLACE);
  if (!tray) tray = &root->GetWorld().CreateObject(TRAY_PLACE, root);
  tray->transform.SetLocalPosition(Orvanta::WasteTray::FRUIT_POSITION - Orvanta::WasteTray::PATIENT_PLACE);
  segments.push_back({parts.leftEye, parts.rightEye});

  // Starts inside out, so the first point measured sets both corners.
  engine::Vec3 low(1e9f), high(-1e9f);
  for (const OperationCamera::Segment& s : segments)
    for (const engine::Ref<engine::SceneObject>* end : {&s.start, &s.end}) {
      if (!end->Get()) continue;
      low = glm::min(low, LocalOf(root->transform, *end));
      high = glm::max(high, LocalOf(root->transform, *end));
    }
  // The whole tray, every slot the tweezers may drop into.
  const engine::Vec3 trayAt = root->transform.InverseTransformPoint(tray->transform.Position());
  low = glm::min(low, trayAt - TRAY_HALF_SIZE);
  high = glm::max(high, trayAt + TRAY_HALF_SIZE);
  // The whole body across, so the patient is never cut in half.
  if (const engine::SkinnedMeshRenderer* body = parts.bodyRenderer.Get()) {
    const engine::Bounds b = body->WorldBounds();
    // Only x is widened here; height and depth stay with the segments and the tray.
    low.x = std::min(low.x, root->transform.InverseTransformPoint(b.Min()).x);
    high.x = std::max(high.x, root->transform.InverseTransformPoint(b.Max()).x);
  }
  const engine::Vec3 centre = (low + high) * 0.5f;
  const float halfWidth = (high.x - low.x) * 0.5f + MARGIN;
  // The lens angle is taken as the upright one and narrowed to the picture's width: tan 22.5 is
  // 0.414, times 9/16 gives 0.233, about 13 degrees. A half width of 0.6 then asks for a distance
  // of 2.58; below 0.51 or above 0.84 the clamp decides.
  const float halfAngle = std::atan(std::tan(LENS_FOV * 0.5f * engine::DEG2RAD) * PORTRAIT_ASPECT);
  const float distance = std::clamp(halfWidth / std::tan(halfAngle), MIN_DISTANCE, MAX_DISTANCE);
  const float pitch = ELEVATION * engine::DEG2RAD;
  // Unit length, so distance is the true gap to the centre; the camera's side of the patient is
  // toward -z.
  const engine::Vec3 back(0.0f, std::sin(pitch), -std::cos(pitch));

  engine::SceneObject* object = root->FindChild(name);
  if (!object) object = &root->GetWorld().CreateObject(name, root);
  object->transform.SetLocalPosition(centre + back * distance);
  // Needs the position set first, and takes world coordinates, unlike the local position above.
  object->transform.LookAt(root->transform.TransformPoint(centre), root->transform.Up());
  engine::VirtualCamera* camera = object->GetComponent<engine::VirtualCamera>();
  if (!camera) camera = &object->AddComponent<engine::VirtualCamera>();
  camera->lens = engine::Lens{LENS_FOV, 0.05f, 80.0f};
  camera->SetPriority(CameraManager::STANDBY_PRIORITY);  // live only when the stage asks for it
  return camera;
}

}  // namespace content

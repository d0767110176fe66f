/*
 * Places a stage's virtual camera by gathering the points that must stay in the picture, wrapping
 * them in a sphere and backing off until that sphere fits the lens. All of this is worked out in
 * the space of the patient's root, so the view follows the patient wherever it stands. The work's
 * mean position only decides how far the view turns sideways, while the middle of all the points
 * decides where it looks.
 */
#include "content/operations/OperationCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/level/CameraManager.h"

namespace content {

namespace {
constexpr float LENS_FOV = 45.0f;
constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;  // the narrow side decides the distance
constexpr float ELEVATION = 24.0f;               // degrees above the work
constexpr float MAX_YAW = 10.0f;                 // degrees turned towards work off the middle
constexpr float FRAME_MARGIN = 0.16f;            // room for the tool and the eyes' size
constexpr float MAX_DISTANCE = 2.2f;             // further back the table's surroundings come between
constexpr float LIFT = 0.4f;  // of the framed radius: the view aims above its middle, clear of the top bar

// An empty reference counts as the root's origin, so a segment with a missing end still yields a
// point and widens the frame towards that origin.
engine::Vec3 LocalOf(const engine::Transform& root, const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.Get();
  return o ? root.InverseTransformPoint(o->transform.Position()) : engine::Vec3(0.0f);
}
}  // namespace

engine::VirtualCamera* OperationCamera::Frame(const PatientParts& parts, const std::vector<Segment>& segments,
                                              const char* name, engine::Vec3 toolReach) {
  engine::SceneObject* root = parts.root.Get();
  if (!root || segments.empty()) return nullptr;
  std::vector<engine::Vec3> points;
  engine::Vec3 workCentre(0.0f);
  for (const Segment& s : segments) {
    const engine::Vec3 start = LocalOf(root->transform, s.start), end = LocalOf(root->transform, s.end);
    points.push_back(start);
    points.push_back(end);
    if (toolReach != engine::Vec3(0.0f)) points.push_back(start + toolReach);
    workCentre += (start + end) * 0.5f;
  }
  workCentre /= static_cast<float>(segments.size());
  for (const engine::Ref<engine::SceneObject>* eye : {&parts.leftEye, &parts.rightEye})
    if (eye->Get()) points.push_back(LocalOf(root->transform, *eye));
  if (const engine::SkinnedMeshRenderer* mouth = parts.mouth.Get())
    points.push_back(root->transform.InverseTransformPoint(mouth->transform.Position()));

  engine::Vec3 low = points.front(), high = points.front();
  for (const engine::Vec3& p : points) {
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const engine::Vec3 centre = (low + high) * 0.5f;
  float radius = 0.0f;
  for (const engine::Vec3& p : points) radius = std::max(radius, glm::distance(p, centre));
  radius += FRAME_MARGIN;

  // Half the lens angle across the narrow side: tan(22.5°) * 9/16 = 0.233, so about 13.1°. A
  // sphere of radius 0.3 then fits at 0.3 / sin(13.1°), about 1.32; from a radius of about 0.5 the
  // distance is capped and the edges may be cut off.
  const float halfWidth = std::atan(std::tan(LENS_FOV * 0.5f * engine::DEG2RAD) * PORTRAIT_ASPECT);
  const float distance = std::min(radius / std::sin(halfWidth), MAX_DISTANCE);
  // 60 degrees for each unit off the middle, so the full turn of 10 degrees is reached at about x
  // = 0.17.
  const float yaw = std::clamp(workCentre.x * 60.0f, -MAX_YAW, MAX_YAW) * engine::DEG2RAD;
  const float pitch = ELEVATION * engine::DEG2RAD;
  // A unit vector from the work to the camera; with no yaw it points to -z and up, and a positive
  // yaw swings it towards +x.
  const engine::Vec3 back(std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch));

  // An existing child of this name is moved and used again, so framing twice does not leave two
  // cameras.
  engine::SceneObject* object = root->FindChild(name);
  if (!object) object = &root->GetWorld().CreateObject(name, root);
  object->transform.SetLocalPosition(centre + back * distance);
  object->transform.LookAt(root->transform.TransformPoint(centre + engine::Vec3(0.0f, radius * LIFT, 0.0f)),
                           root->transform.Up());
  engine::VirtualCamera* camera = object->GetComponent<engine::VirtualCamera>();
  if (!camera) camera = &object->AddComponent<engine::VirtualCamera>();
  camera->lens = engine::Lens{LENS_FOV, 0.05f, 80.0f};
  camera->SetPriority(CameraManager::STANDBY_PRIORITY);  // live only when the stage asks for it
  return camera;
}

}  // namespace content

/*
 * Finds the world's cameras and converts points between world space, the viewport (0 to 1 on each
 * axis) and pixels. Cameras join and leave CameraSystem in OnEnable and OnDisable, and the static
 * lookups search its list. Going into the picture, WorldToViewportPoint uses the matrices; coming
 * back, rays and world points are built from ViewportDirection. Both ways must take the same field
 * of view and aspect for a round trip to agree.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::Main(World& world) {
  const CameraSystem* system = world.FindService<CameraSystem>();
  if (!system) return nullptr;
  for (const Ref<Camera>& camera : system->Cameras())
    if (camera && camera->gameObject.CompareTag("MainCamera")) return camera.Get();
  return nullptr;
}

std::vector<Camera*> Camera::TextureCameras(World& world) {
  std::vector<Camera*> cameras;
  if (const CameraSystem* system = world.FindService<CameraSystem>())
    for (const Ref<Camera>& camera : system->Cameras())
      if (camera && camera->targetTexture) cameras.push_back(camera.Get());
  // Lowest depth first; the stable sort keeps cameras of equal depth in the order they are listed.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

// The highest depth wins, and among equals the first in the list, since a later one must be
// strictly higher.
Camera* Camera::ScreenCamera(World& world) {
  Camera* shown = nullptr;
  if (const CameraSystem* system = world.FindService<CameraSystem>())
    for (const Ref<Camera>& camera : system->Cameras())
      if (camera && !camera->targetTexture && (!shown || camera->depth > shown->depth)) shown = camera.Get();
  return shown;
}

void Camera::SetLens(const Lens& lens) {
  fieldOfView = lens.fieldOfView;
  nearClipPlane = lens.nearClipPlane;
  farClipPlane = lens.farClipPlane;
}

int Camera::PixelWidth() const {
  // At least 1, so a screen of zero size cannot make Aspect or ScreenToViewportPoint divide by
  // zero.
  return std::max(targetTexture ? targetTexture->width : GetWorld().input.screenWidth, 1);
}
int Camera::PixelHeight() const {
  return std::max(targetTexture ? targetTexture->height : GetWorld().input.screenHeight, 1);
}
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

float Camera::EffectiveFieldOfView() const {
  const float aspect = Aspect();
  // On a view narrower than fitAspect the vertical angle widens, so the width seen stays that of
  // fitAspect. With 60 degrees, a fitAspect of 16:9 and a square view, halfWidth is about 1.026
  // and the angle grows to about 91.5.
  if (fitAspect <= 0.0f || aspect >= fitAspect) return fieldOfView;
  const float halfWidth = std::tan(fieldOfView * 0.5f * DEG2RAD) * fitAspect;
  return 2.0f * std::atan(halfWidth / aspect) * RAD2DEG;
}

Mat4 Camera::ViewMatrix() const {
  // The inverse of the camera's placement: move by the negated position first, then turn back.
  // Scale plays no part.
  return glm::mat4_cast(glm::conjugate(transform.Rotation())) * glm::translate(Mat4(1.0f), -transform.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  return glm::perspectiveLH_NO(EffectiveFieldOfView() * DEG2RAD, Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::ViewportDirection(Vec2 viewport) const {
  const float tanHalf = std::tan(EffectiveFieldOfView() * 0.5f * DEG2RAD);
  const Vec2 ndc = viewport * 2.0f - 1.0f;
  // Left unnormalised with z at 1, so multiplying by a distance gives a point at exactly that
  // depth along forward; both callers depend on this.
  return Vec3(ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1.0f);
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
  const Vec3 local = ViewportDirection(viewport);
  const Quat rotation = transform.Rotation();
  return {transform.Position() + rotation * (local * nearClipPlane), glm::normalize(rotation * local)};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec4 clip = ViewProjectionMatrix() * Vec4(world, 1.0f);
  const float depthAlongForward = clip.w;  // the left-handed projection copies view-space z into w
  // Keeps a point in the camera's own plane from dividing by zero. Behind the camera w is negative
  // and x and y come out mirrored, so a caller has to look at the sign of z.
  const float w = std::abs(clip.w) < 1e-7f ? 1e-7f : clip.w;
  const Vec2 ndc(clip.x / w, clip.y / w);
  return Vec3(ndc * 0.5f + 0.5f, depthAlongForward);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 v = WorldToViewportPoint(world);
  return Vec3(ViewportToScreenPoint(Vec2(v)), v.z);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  return transform.Position() + transform.Rotation() * (ViewportDirection(Vec2(viewport)) * viewport.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  return ViewportToWorldPoint(Vec3(ScreenToViewportPoint(Vec2(screen)), screen.z));
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
  // Dividing without a flip means screen y counts upward from the bottom, as viewport y does.
  return screen / Vec2(static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight()));
}

Vec2 Camera::ViewportToScreenPoint(Vec2 viewport) const {
  return viewport * Vec2(static_cast<float>(PixelWidth()), static_cast<float>(PixelHeight()));
}

void Camera::OnEnable() { GetWorld().Service<CameraSystem>().AddCamera(*this); }
void Camera::OnDisable() { GetWorld().Service<CameraSystem>().RemoveCamera(*this); }

}  // namespace engine

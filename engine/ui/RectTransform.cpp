/*
 * Works out where an element sits on screen. PoseOf and ParentPoseOf call each other up the
 * hierarchy until a canvas, or the bare screen, supplies the base pose; LayOutIn then does the
 * single step from a parent's pose to a child's. No pose is stored, so each query climbs the chain
 * again, while CanvasWalker avoids that by calling LayOutIn directly on its way down.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

namespace {
// Cosine and sine of the rotation about z: read straight off the quaternion when it turns about z
// only (the usual case), else from its Euler angles.
Vec2 CosSinZ(const Quat& q) {
  if (std::abs(q.x) < 1e-6f && std::abs(q.y) < 1e-6f) {
    const float n = q.w * q.w + q.z * q.z;
    // The quaternion holds the half angle, so the double-angle formulas give cosine and sine
    // without trigonometry: w and z of about 0.707 (90 degrees) give (0, 1). Dividing by n allows
    // for a quaternion that is not unit length.
    if (n > 0.0f) return Vec2(q.w * q.w - q.z * q.z, 2.0f * q.w * q.z) / n;
  }
  const float radians = EulerAngles(q).z * DEG2RAD;
  return Vec2(std::cos(radians), std::sin(radians));
}

glm::mat3 LocalMatrix(Vec2 position, const Quat& rotation, Vec2 scale) {
  const Vec2 cosSin = CosSinZ(rotation);
  const float c = cosSin.x;
  const float s = cosSin.y;
  // Columns: x axis, y axis, translation (scale first, then rotate, then move).
  return glm::mat3(c * scale.x, s * scale.x, 0.0f, -s * scale.y, c * scale.y, 0.0f, position.x, position.y, 1.0f);
}

Rect RectIn(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 sizeDelta) {
  // The anchors take a share of the parent and sizeDelta adds to it: in a parent 400 wide, anchors
  // 0 to 1 with -20 give 380. Equal anchors leave sizeDelta as the size.
  const Vec2 size = parent.Size() * (anchorMax - anchorMin) + sizeDelta;
  // Placed so that the pivot is at the origin, which makes rotation and scale act about it: width
  // 100 with pivot 0.5 starts at x -50.
  return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}
}  // namespace

std::array<Vec2, 4> RectTransform::Pose::Corners() const {
  // The corners go round the outline in order; QuadContains in the event system relies on
  // neighbours being adjacent.
  return {ToScreen(rect.Min()), ToScreen(Vec2(rect.x, rect.y + rect.height)), ToScreen(rect.Max()),
          ToScreen(Vec2(rect.x + rect.width, rect.y))};
}

bool RectTransform::Pose::ToLocal(Vec2 screenPoint, Vec2& local) const {
  // A scale of zero leaves a matrix with no inverse, so local stays unwritten and callers must
  // check the result.
  if (std::abs(glm::determinant(toScreen)) < 1e-12f) return false;
  local = Vec2(glm::inverse(toScreen) * Vec3(screenPoint, 1.0f));
  return true;
}

bool RectTransform::Pose::Contains(Vec2 screenPoint) const {
  Vec2 local;
  return ToLocal(screenPoint, local) && rect.Contains(local);
}

RectTransform::RectTransform() { UiRegistry::Of(gameObject).Add(*this); }
RectTransform::~RectTransform() { UiRegistry::Remove(*this); }

namespace {
const Canvas* CanvasOn(const SceneObject& object) {
  const UiRegistry::Entry* entry = UiRegistry::Of(object).Find(object);
  return entry ? entry->GetCanvas() : nullptr;
}
}  // namespace

RectTransform::Pose RectTransform::ComputePose(const Pose& parent) const {
  if (const Canvas* canvas = CanvasOn(gameObject)) return canvas->RootPose();
  return LayOutIn(parent);
}

RectTransform::Pose RectTransform::LayOutIn(const Pose& parent) const {
  const Vec2 anchorLow = parent.rect.PointAt(anchorMin);
  const Vec2 anchorHigh = parent.rect.PointAt(anchorMax);
  // The pivot picks a point between the two anchors: anchors at -200 and 200 with pivot 0.5 give
  // 0, and an anchoredPosition of 10 moves it to 10.
  const Vec2 pivotPosition = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
  Pose pose;
  pose.rect = RectIn(parent.rect, anchorMin, anchorMax, pivot, sizeDelta);
  // Applied right to left: the element's own scale, rotation and move come first, then the
  // parent's mapping to the screen, so children inherit all of it.
  pose.toScreen = parent.toScreen * LocalMatrix(pivotPosition, transform.LocalRotation(), Vec2(transform.LocalScale()));
  return pose;
}

RectTransform::Pose RectTransform::ComputePose() const { return ComputePose(ParentPoseOf(gameObject)); }

RectTransform::Pose RectTransform::ParentPoseOf(const SceneObject& object) {
  if (const SceneObject* parent = object.Parent()) return PoseOf(*parent);
  // Outside any canvas: the screen itself, one canvas unit per pixel.
  const Input& input = object.GetWorld().input;
  // toScreen keeps its identity default, so local units are pixels here.
  Pose screen;
  screen.rect = Rect{0.0f, 0.0f, static_cast<float>(input.screenWidth), static_cast<float>(input.screenHeight)};
  return screen;
}

RectTransform::Pose RectTransform::PoseOf(const SceneObject& object) {
  if (const UiRegistry::Entry* entry = UiRegistry::Of(object).Find(object)) {
    // The canvas is tested first: it ends the climb, and a rect transform on the same object has
    // no say in the pose.
    if (const Canvas* canvas = entry->GetCanvas()) return canvas->RootPose();
    if (const RectTransform* rect = entry->Rect()) return rect->LayOutIn(ParentPoseOf(object));
  }
  return ParentPoseOf(object);
}

Rect RectTransform::GetRect() const {
  if (const Canvas* canvas = CanvasOn(gameObject)) return canvas->RootPose().rect;
  // The size depends only on the parent's rect, so this element's rotation and scale are not
  // needed.
  return RectIn(ParentPoseOf(gameObject).rect, anchorMin, anchorMax, pivot, sizeDelta);
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const { return ComputePose().Corners(); }

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const { return ComputePose().Contains(screenPoint); }

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& local) const {
  return ComputePose().ToLocal(screenPoint, local);
}

void RectTransform::SetSizeWithCurrentAnchors(EAxis axis, float size) {
  const int i = axis == EAxis::Horizontal ? 0 : 1;
  const float parentSize = ParentPoseOf(gameObject).rect.Size()[i];
  // Solves the size formula of RectIn for sizeDelta: for 250 in a parent of 400 with anchors 0 to
  // 0.5, it stores 50. If the anchors differ, the size still changes when the parent is resized
  // later.
  sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Place(Vec2 anchorMinValue, Vec2 anchorMaxValue, Vec2 pivotValue, Vec2 position, Vec2 size) {
  anchorMin = anchorMinValue;
  anchorMax = anchorMaxValue;
  pivot = pivotValue;
  anchoredPosition = position;
  sizeDelta = size;
}

// The inset is taken off both sides, hence the factor 2: 10 in a parent of 400 gives 380, centred
// with 10 free at each end.
void RectTransform::Stretch(float inset) { Place(Vec2(0.0f), Vec2(1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(-2.0f * inset)); }

Canvas* RectTransform::GetCanvas() const { return gameObject.GetComponentInParent<Canvas>(); }

}  // namespace engine

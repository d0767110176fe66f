/*
 * Moves a hand across the skin by finger travel and reports its closeness to the pimple. Init
 * stores the pimple, picks an arrival point and starts the glide; Update then turns the hand to
 * the pimple in each active frame and, during a held touch, lets Slide step it. The touch events
 * only set the tracking flag and the starting pointer position, from which Slide measures and
 * which it then advances. Start registers the hand with ToolManager, where the stage picks it up.
 */
#include "game/operations/grasping/AcneHandController.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/tools/ToolManager.h"

namespace {
const engine::Vec3 UP(0.0f, 1.0f, 0.0f);
constexpr float CAST_HEIGHT = 10.0f;
constexpr float CAST_LENGTH = 100.0f;
constexpr float ARRIVAL_RAY = 1000.0f;

engine::Vec2 Flat(engine::Vec3 v) { return engine::Vec2(v.x, v.z); }
}  // namespace

void AcneHandController::Awake() {
  ToolController::Awake();
  onTouchBegan.Add(this, &AcneHandController::OnTouchBegan);
  onTouchEnded.Add(this, &AcneHandController::OnTouchEnded);
}

void AcneHandController::Start() {
  if (Orvanta::ToolManager* manager = Orvanta::ToolManager::instance.Get()) manager->acneHandController = this;
}

void AcneHandController::OnDestroy() {
  onTouchBegan.Remove(this, &AcneHandController::OnTouchBegan);
  onTouchEnded.Remove(this, &AcneHandController::OnTouchEnded);
}

void AcneHandController::Init(engine::Transform& acne) {
  // Set first, because ArrivalPoint and FacingFrom both read it.
  acneTransform = acne;
  tracking = false;
  const engine::Vec3 arrival = ArrivalPoint();
  ToolController::InitController(
      arrival, FacingFrom(arrival),
      [self = engine::Ref<AcneHandController>(this)] {
        if (self) self->LookAt();
      },
      Orvanta::EDragAxis::Z);
}

// The point beside the pimple, moved a tenth of the screen right and up as the camera sees it,
// laid on the skin under that screen point.
engine::Vec3 AcneHandController::ArrivalPoint() const {
  const engine::Transform* acne = acneTransform.Get();
  const engine::Vec3 approach = (acne ? acne->Position() : engine::Vec3(0.0f)) + approachOffset;
  const engine::Camera* camera = controllerCam.Get();
  if (!camera) return approach;
  const engine::Vec3 seen = camera->WorldToScreenPoint(approach);
  const engine::Vec2 size(static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight()));
  // On a 1000 by 2000 pixel screen a point seen at (400, 900) becomes (500, 1101): a tenth of each
  // side, plus one pixel up.
  const engine::Vec2 target = engine::Vec2(seen.x, seen.y) + size * 0.1f + engine::Vec2(0.0f, 1.0f);
  const engine::Ray ray = camera->ScreenPointToRay(target);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, ARRIVAL_RAY, acneLayer, hit)) return hit.point + UP * SKIN_LIFT;
  return approach;  // nothing under the point: the hand waits where it was aimed
}

engine::Quat AcneHandController::FacingFrom(engine::Vec3 from) const {
  const engine::Transform* acne = acneTransform.Get();
  if (!acne) return myTransform.Rotation();
  engine::Vec3 toward = acne->Position() - from;
  toward.y = 0.0f;
  // Straight above or below the pimple there is no horizontal direction, and normalizing a zero
  // vector would give NaNs, so the current rotation stays.
  if (glm::length(toward) < 1e-4f) return myTransform.Rotation();
  return engine::LookRotation(glm::normalize(toward), UP);  // upright, the pinch turned to the pimple
}

void AcneHandController::LookAt() { myTransform.SetRotation(FacingFrom(myTransform.Position())); }

void AcneHandController::ResetController() {
  ToolController::ResetController();
  DisableHand();
}

void AcneHandController::DisableHand() {
  isActive = false;
  tracking = false;
}

float AcneHandController::DistanceToAcne() const {
  const engine::Transform* acne = acneTransform.Get();
  // Far beyond SQUEEZE_REACH, so a lost pimple can't read as close.
  if (!acne) return 1e9f;
  return glm::length(Flat(myTransform.Position()) - Flat(acne->Position()));
}

engine::Vec2 AcneHandController::PointerViewport() const {
  const engine::Camera* camera = controllerCam.Get();
  const engine::Vec2 pointer = GetWorld().input.PointerPosition();
  return camera ? camera->ScreenToViewportPoint(pointer) : pointer;
}

void AcneHandController::OnTouchBegan() {
  tracking = true;
  lastTouchPos = PointerViewport();
}

void AcneHandController::OnTouchEnded() { tracking = false; }

void AcneHandController::Update() {
  ToolController::Update();
  if (!isActive || !acneTransform) return;
  const engine::Input& input = GetWorld().input;
  // The press frame is skipped; movement is measured from the position OnTouchBegan stored.
  if (tracking && input.GetPointer() && !input.GetPointerDown()) Slide();
  LookAt();
}

void AcneHandController::Slide() {
  const engine::Transform& acne = *acneTransform;
  const float distance = DistanceToAcne();
  const engine::Vec2 viewport = PointerViewport();
  const engine::Vec2 travel = viewport - lastTouchPos;
  const engine::Vec3 here = myTransform.Position();
  // Screen x drives world x and screen y drives world z. With the default curve, a tenth of the
  // screen at distance 0.4 moves the hand 0.16 units.
  engine::Vec3 next = here + engine::Vec3(travel.x, 0.0f, travel.y) * speedCurve.Evaluate(distance);
  engine::RaycastHit hit;
  // The cast goes down from above the new spot; on a miss the hand keeps its current height.
  if (engine::Physics::Raycast(next + UP * CAST_HEIGHT, -UP, CAST_LENGTH, acneLayer, hit))
    next = hit.point + UP * SKIN_LIFT;
  if (const engine::Camera* camera = controllerCam.Get()) {
    const engine::Vec3 seen = camera->WorldToViewportPoint(next);
    // Each axis is cancelled by itself, so a hand stopped at a side edge can still slide along it.
    if (seen.x <= EDGE_BAND || seen.x >= 1.0f - EDGE_BAND) next.x = here.x;
    if (seen.y <= EDGE_BAND || seen.y >= 1.0f - EDGE_BAND) next.z = here.z;
  }
  myTransform.SetPosition(engine::Vec3(next.x, std::max(next.y, acne.Position().y), next.z));
  lastTouchPos = viewport;
  // The distance was measured before the step, so listeners get the one the frame started with.
  if (distance < SQUEEZE_REACH) onSqueeze.Raise(distance);
}

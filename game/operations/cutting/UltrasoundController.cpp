/*
 * Steers the ultrasound probe by the pointer and shows how much of its targets has been seen. Init
 * glides it to the work position, and only the arrival sets isActive, without which Update does
 * nothing. While the pointer is held, Held moves the probe over the skin and then scans from the
 * new position; CheckScanTime turns the fills into one value for the bar and the drag hint.
 * GoToStart clears isActive and glides the probe back to the pose stored in Awake.
 */
#include "game/operations/cutting/UltrasoundController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/operations/cutting/Ultrasound.h"
#include "game/operations/cutting/UltrasoundTimer.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"

namespace Orvanta::OperationTools {

namespace {
const engine::Vec3 UP(0.0f, 1.0f, 0.0f);
}  // namespace

void UltrasoundController::Awake() {
  startPos = myTransform.Position();
  startRot = myTransform.Rotation();
  if (ToolManager* manager = ToolManager::instance.Get()) {
    mainCamera = manager->mainCamera;
    manager->ultrasoundController = this;
  }
  if (!mainCamera) mainCamera = engine::Camera::Main(GetWorld());
  // The scan targets are the probe's picture only: the table view never shows them.
  if (engine::Camera* table = mainCamera.Get())
    table->cullingMask &= ~static_cast<std::uint32_t>(Ultrasound::XRayTargetMask());
  ShowScanPicture(false);
}

void UltrasoundController::Init(const std::vector<engine::Ref<UltrasoundTimer>>& timers, engine::Vec3 workPosition) {
  ultrasoundTimers = timers;
  missHeight = workPosition.y;
  // Held adds fingerOffset back on, so until the pointer gives a new target the probe aims at the
  // work position itself.
  moveTargetPos = workPosition - fingerOffset;
  moveSequence = GoTo(
      workPosition, [this] { isActive = true; }, ARRIVAL_TIME);
  SetProgress(0.0f);
  fill = 0.0f;
  PlaceMonitor();
  ShowScanPicture(true);
}

engine::SequenceHandle UltrasoundController::GoTo(engine::Vec3 position, std::function<void()> callback, float time) {
  // Two sequences moving the same transform would fight, for instance when a new stage starts
  // while the probe is still gliding home.
  moveSequence.Kill();
  auto sequence = engine::NewSequence()
                      .Append(engine::DoMove(myTransform, position, time))
                      .Join(engine::DoRotateQuaternion(myTransform, engine::Euler(WORK_TILT), time));
  if (callback) sequence.OnComplete(std::move(callback));
  return sequence;
}

void UltrasoundController::GoToStart() {
  isActive = false;
  fill = 0.0f;
  // Also stops a glide in that has not arrived yet, whose callback would otherwise make the probe
  // active after it was sent home.
  moveSequence.Kill();
  moveSequence = engine::NewSequence()
                     .Append(engine::DoMove(myTransform, startPos, RETURN_TIME))
                     .Join(engine::DoRotateQuaternion(myTransform, startRot, RETURN_TIME));
  SetProgress(0.0f);
  ShowScanPicture(false);
  // A hint left showing would outlive the stage that asked for it.
  ShowDragHint(false);
}

void UltrasoundController::Update() {
  if (!isActive) return;
  const engine::Input& input = GetWorld().input;
  // The frame of the press and that of the release only refresh the bar and raise their event;
  // moving and scanning happen on the held frames between them.
  if (input.GetPointerDown()) {
    CheckScanTime();
    onTouchBegin.Raise();
  } else if (input.GetPointer()) {
    Held(GetWorld().time.deltaTime);
  } else if (input.GetPointerUp()) {
    CheckScanTime();
    onTouchEnded.Raise();
  }
}

void UltrasoundController::Held(float dt) {
  if (const engine::Camera* camera = mainCamera.Get()) {
    ray = camera->ScreenPointToRay(GetWorld().input.PointerPosition());
    // A level plane at the probe's present height turns the pointer into x and z; the height is
    // replaced below. If the ray misses the plane, the last target stays.
    const engine::Plane plane(UP, myTransform.Position());
    float enter = 0.0f;
    if (plane.Raycast(ray, enter)) moveTargetPos = ray.GetPoint(enter);
  }
  // Straight down: along the tilted probe's own axis the cast would land beside it.
  const bool onSkin =
      engine::Physics::Raycast(myTransform.Position() + UP * CAST_RISE, -UP, CAST_LENGTH, fruitLayer, hit);
  // The height follows the skin under the probe's present position, not under the target. Off the
  // patient it goes back to the work height kept by Init.
  moveTargetPos.y = onSkin ? hit.point.y + SURFACE_LIFT : missHeight;
  myTransform.SetPosition(
      engine::MoveTowards(myTransform.Position(), moveTargetPos + fingerOffset, movementSpeed * dt));
  Scan(dt);
}

// Gives null without a camera, without a hit on the targets' layer, or when the object hit has no
// timer; Scan then fills nothing.
UltrasoundTimer* UltrasoundController::LookedAt() const {
  const engine::Camera* camera = ultrasoundCamera.Get();
  if (!camera) return nullptr;
  engine::RaycastHit seen;
  if (!engine::Physics::Raycast(camera->transform.Position(), camera->transform.Forward(), SCAN_LENGTH,
                                Ultrasound::XRayTargetMask(), seen) ||
      !seen.collider)
    return nullptr;
  return seen.collider->gameObject.GetComponent<UltrasoundTimer>();
}

void UltrasoundController::Scan(float dt) {
  UltrasoundTimer* target = LookedAt();
  if (!target) return;
  target->FillAmount(dt * UltrasoundTimer::FILL_PER_SECOND);
  // The look may have completed the stage, which sends the probe home and empties the bar.
  if (isActive) CheckScanTime();
}

void UltrasoundController::CheckScanTime() {
  // Uses the same threshold as Ultrasound::AllScanned but only sets the display; completing the
  // stage is left to Ultrasound.
  const bool anyLeft = std::any_of(ultrasoundTimers.begin(), ultrasoundTimers.end(),
                                   [](const auto& t) { return t && t->FillAmount() < Ultrasound::SCANNED_FILL; });
  if (!anyLeft) {
    // Targets at 0.98 and 0.99 average 0.985, yet both count as scanned, so the bar is set to full
    // instead of stopping just short.
    fill = 1.0f;
    SetProgress(1.0f);
    return;
  }
  float sum = 0.0f;
  // A missing target adds 0 here but is still counted in the divisor.
  for (const engine::Ref<UltrasoundTimer>& t : ultrasoundTimers) sum += t ? t->FillAmount() : 0.0f;
  const float count = static_cast<float>(std::max<size_t>(1, ultrasoundTimers.size()));
  fill = sum / count;
  // Has to be compared before SetProgress below overwrites the bar's previous value.
  const bool noProgress = std::abs(fill - ProgressFill()) < NO_PROGRESS;
  // The hint is for a player who has barely begun: with four targets the limit is 0.25, so it can
  // show only while the fills add up to no more than one full target, and it hides as soon as the
  // bar moves.
  ShowDragHint(noProgress && fill <= 1.0f / count);
  SetProgress(fill);
}

float UltrasoundController::ProgressFill() const {
  const engine::Image* bar = progressBar.Get();
  return bar ? bar->fillAmount : fill;
}

void UltrasoundController::SetProgress(float amount) {
  if (engine::Image* bar = progressBar.Get()) bar->fillAmount = amount;
}

// The monitor stands on the side of the screen away from the targets, so the probe and its bar
// work in view.
void UltrasoundController::PlaceMonitor() {
  engine::RectTransform* frame = monitorFrame.Get();
  const engine::Camera* eye = mainCamera.Get();
  if (!frame || !eye) return;
  engine::Vec3 sum(0.0f);
  int count = 0;
  for (const engine::Ref<UltrasoundTimer>& timer : ultrasoundTimers)
    if (const UltrasoundTimer* target = timer.Get()) sum += target->transform.Position(), ++count;
  if (count == 0) return;
  const engine::Vec3 toTargets = sum / static_cast<float>(count) - eye->transform.Position();
  // A positive dot product with the camera's right axis puts the targets' average position on the
  // right half, so the monitor is anchored at the left edge.
  const bool targetsRight = glm::dot(toTargets, eye->transform.Right()) > 0.0f;
  frame->anchorMin = frame->anchorMax = engine::Vec2(targetsRight ? 0.0f : 1.0f, 1.0f);
  // The offset always points inwards: 40 becomes +40 from the left edge or -40 from the right.
  // Taking the absolute value first keeps this true when the monitor is placed again.
  frame->anchoredPosition.x = (targetsRight ? 1.0f : -1.0f) * std::abs(frame->anchoredPosition.x);
}

void UltrasoundController::ShowScanPicture(bool shown) {
  if (engine::SceneObject* monitor = scanMonitor.Get()) monitor->SetActive(shown);
  // The probe's camera runs only while the monitor shows its picture.
  if (engine::Camera* camera = ultrasoundCamera.Get()) camera->SetEnabled(shown);
}

void UltrasoundController::ShowDragHint(bool shown) {
  UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get();
  if (!hints) return;
  if (shown) hints->ShowDragTutorial();
  else hints->HideDragTutorial();
}

}  // namespace Orvanta::OperationTools

#include "game/operations/cutting/ScalpelController.h"

#include <algorithm>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/HapticManager.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/StitchController.h"
#include "game/tools/ToolManager.h"

namespace Orvanta::OperationTools {

namespace {
const engine::Vec3 UP(0.0f, 1.0f, 0.0f);
}  // namespace

engine::Vec3 ScalpelController::HoverOver(engine::Vec3 point) const {
  if (hoverLift) return point + *hoverLift;
  return engine::Vec3(point.x + HOVER_OFFSET_X, HOVER_HEIGHT, point.z);
}

void ScalpelController::Awake() {
  ToolController::Awake();
  onTouchBegan.Add(this, &ScalpelController::OnTouchBegan);
  onTouchEnded.Add(this, static_cast<void (ScalpelController::*)()>(&ScalpelController::OnTouchEnded));
  LevelManager::OnLevelCompleteEvent.Add(this, &ScalpelController::OnLevelComplete);
  _stitchController = FindStitchController();
  if (ToolManager* manager = ToolManager::instance.Get()) manager->scalpelController = this;
}

StitchController* ScalpelController::FindStitchController() const {
  if (StitchController* known = StitchController::instance.Get()) return known;
  return GetWorld().FindObjectOfType<StitchController>(true);
}

void ScalpelController::OnDestroy() {
  onTouchBegan.Remove(this, &ScalpelController::OnTouchBegan);
  onTouchEnded.Remove(this, static_cast<void (ScalpelController::*)()>(&ScalpelController::OnTouchEnded));
  LevelManager::OnLevelCompleteEvent.Remove(this, &ScalpelController::OnLevelComplete);
}

void ScalpelController::InitController(engine::Vec3 position, engine::Quat rotation, EDragAxis axis) {
  ToolController::InitController(HoverOver(position), rotation, axis);
  currentSlicePosition = position;
  myTransform.SetRotation(rotation);
  if (!_stitchController) _stitchController = FindStitchController();  // made after the scalpel
  if (StitchController* stitch = _stitchController.Get()) stitch->Disable();
}

void ScalpelController::OnTouchBegan() {
  goUpTween.Kill();
  // The blade lands where it is going: its plane is known from the start of the descent.
  dragPlane = engine::Plane(UP, currentSlicePosition);
  descentTime = 0.0f;
  descentFingerBefore.reset();
  descentFinger.reset();
  goDownTween = GoDown([self = engine::Ref<ScalpelController>(this)] {
    if (self) self->Land();
  });
}

void ScalpelController::FollowDescent() {
  descentTime += GetWorld().time.deltaTime;
  descentFingerBefore = descentFinger;
  descentFinger = FingerPoint();
}

void ScalpelController::Land() {
  dragPlane = engine::Plane(UP, myTransform.Position());
  // The descent ended part way through this frame: the finger's travel before that moment is not
  // read, the rest is. Between the finger's last two points, the one of the landing moment.
  std::optional<engine::Vec3> point = FingerPoint();
  const float frame = GetWorld().time.deltaTime;
  if (point && descentFingerBefore && frame > 0.0f) {
    const float late = std::clamp((descentTime - DESCENT_TIME) / frame, 0.0f, 1.0f);
    point = engine::Lerp(*point, *descentFingerBefore, late);
  }
  hasClickPos = point.has_value();
  if (point) {
    clickPosPrevious = *point;
    clickPosCurrent = *point;
  }
  isReadyToRay = true;
  shouldMove = true;
}

void ScalpelController::OnTouchEnded() { OnTouchEnded(std::function<void()>()); }

void ScalpelController::OnTouchEnded(std::function<void()> onLifted) {
  isReadyToRay = false;
  _vibration = false;
  shouldMove = false;
  goDownTween.Kill();
  if (onLifted) isActive = false;  // a new glide in makes it active again
  goUpTween = GoUp(std::move(onLifted));
}

engine::TweenHandle ScalpelController::GoDown(std::function<void()> onDown) {
  return engine::DoMove(myTransform, currentSlicePosition, DESCENT_TIME).OnComplete(std::move(onDown));
}

engine::TweenHandle ScalpelController::GoUp(std::function<void()> onUp) {
  // Above the point the blade belongs to, not above wherever a cut-short descent left it, so that
  // the hover point never drifts.
  return engine::DoMove(myTransform, HoverOver(currentSlicePosition), LIFT_TIME).OnComplete(std::move(onUp));
}

void ScalpelController::ResetController() {
  ToolController::ResetController();
  StopFeedback();
  onDrag.Clear();
}

void ScalpelController::Disable() {
  isActive = false;
  StopFeedback();
  onDrag.Clear();
}

void ScalpelController::OnLevelComplete(int, const std::vector<LevelCompleteReward>&) { Disable(); }

void ScalpelController::StopFeedback() {
  // A descent still under way would make the blade ready again once it ended.
  goDownTween.Kill();
  goUpTween.Kill();
  shouldMove = false;
  isReadyToRay = false;
  _vibration = false;
  StopRoutine(_hapticCoroutine);
  _hapticCoroutine = {};
}

std::optional<engine::Vec3> ScalpelController::FingerPoint() const {
  const engine::Camera* camera = controllerCam.Get();
  if (!camera) return std::nullopt;
  const engine::Vec2 pointer = GetWorld().input.PointerPosition() + engine::Vec2(0.0f, 1.0f);
  const engine::Ray ray = camera->ScreenPointToRay(pointer);
  float enter = 0.0f;
  if (!dragPlane.Raycast(ray, enter)) return std::nullopt;
  return ray.GetPoint(enter);
}

bool ScalpelController::IsAlongCut(engine::Vec3 step) const {
  switch (dragAxis) {
    case EDragAxis::X: return step.x < 0.0f;
    case EDragAxis::Z: return step.z > 0.0f;
    default: return false;  // only X and Z cuts are made
  }
}

void ScalpelController::Update() {
  ToolController::Update();
  if (IsDescending()) FollowDescent();
  const engine::Input& input = GetWorld().input;
  if (input.GetPointer() && isReadyToRay) {
    // A ray that misses the plane gives no point at all: taking one would read as a jump of the finger.
    if (const std::optional<engine::Vec3> point = FingerPoint()) {
      clickPosCurrent = *point;
      if (hasClickPos) {
        const engine::Vec3 step = clickPosPrevious - *point;
        if (IsAlongCut(step)) {
          if (!_vibration) {
            _vibration = true;
            StopRoutine(_hapticCoroutine);
            _hapticCoroutine = StartRoutine(Haptic());
          }
          onDrag.Raise(step);
        }
      }
      clickPosPrevious = *point;
      hasClickPos = true;
    }
  }
  if (shouldMove) {
    const float maxStep = FOLLOW_SPEED * GetWorld().time.deltaTime;
    myTransform.SetPosition(engine::MoveTowards(myTransform.Position(), currentSlicePosition, maxStep));
  }
}

engine::Routine ScalpelController::Haptic() {
  while (_vibration) {
    co_await engine::WaitSeconds{HAPTIC_INTERVAL};
    if (!_vibration) break;  // no pulse after the finger has lifted
    HapticManager::MediumImpact();
  }
}

}  // namespace Orvanta::OperationTools

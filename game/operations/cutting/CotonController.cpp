/*
 * Steers the cotton swab with the pointer, one frame at a time. Init flies it to the work position
 * and activates it; Update then turns the pointer state into touch events, and Held or Lifted
 * moves the swab. Listeners may call GoToStart from inside these events, which clears isActive, so
 * the flag is checked again after they are raised. Arrival and return share moveSequence, which is
 * killed before anything else takes over the transform.
 */
#include "game/operations/cutting/CotonController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/paint/PaintableSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/operations/cutting/StitchController.h"
#include "game/tools/ToolManager.h"

namespace Orvanta::OperationTools {

namespace {
const engine::Vec3 UP(0.0f, 1.0f, 0.0f);
const engine::Vec3 ARRIVAL_TILT(30.0f, 0.0f, 0.0f);

// Forward into the skin; the stick's own up kept toward +Z so that it leans the same way each time.
engine::Quat PressInto(engine::Vec3 normal) {
  const engine::Vec3 in = -normal;
  // A look rotation needs an up hint that is not parallel to its forward. Skin facing up gives in
  // = (0, -1, 0) and keeps +Z; skin facing +Z gives in.z = -1, so UP is used instead.
  const engine::Vec3 hint = std::abs(in.z) > 0.95f ? UP : engine::Vec3(0.0f, 0.0f, 1.0f);
  return engine::LookRotation(in, hint);
}
}  // namespace

void CotonController::Awake() {
  // The pose in the scene is the resting place that GoToStart returns to.
  startPos = myTransform.Position();
  startRot = myTransform.Rotation();
  myRigidbody = gameObject.GetComponent<engine::Rigidbody>();
  if (ToolManager* manager = ToolManager::instance.Get()) {
    mainCamera = manager->mainCamera;
    manager->cottonController = this;
  }
  if (!mainCamera) mainCamera = engine::Camera::Main(GetWorld());
  SetBrush(false);
}

void CotonController::Start() {
  _stitchController = StitchController::instance.Get();
  if (!_stitchController) _stitchController = GetWorld().FindObjectOfType<StitchController>(true);
}

void CotonController::Init(EDragAxis normalsAxis, engine::Vec3 workPosition) {
  if (!_stitchController) Start();
  if (StitchController* stitch = _stitchController.Get()) stitch->Disable();
  axisForNormals = normalsAxis;
  if (engine::Transform* model = myTransform.ChildCount() > 0 ? &myTransform.GetChild(0) : nullptr)
    model->SetLocalRotation(normalsAxis == EDragAxis::X ? engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)
                                                        : engine::Euler(-90.0f, 0.0f, 0.0f));
  hoverHeight = workPosition.y;
  // StepToward's callers add fingerOffset back, so a lift before any drag still aims at
  // workPosition: z 1.0 is stored as 0.7 and becomes 1.0 again.
  moveTargetPos = workPosition - fingerOffset;
  restRot = engine::Euler(ARRIVAL_TILT);
  moveSequence = GoTo(workPosition, nullptr, ARRIVAL_TIME);
  isActive = true;  // an early touch already steers it
  SetWorking(true);
}

// Ends the sequence in progress but does not store the new one: the caller must keep the returned
// handle in moveSequence, or a touch cannot interrupt the flight.
engine::SequenceHandle CotonController::GoTo(engine::Vec3 position, std::function<void()> callback, float time) {
  moveSequence.Kill();
  auto sequence = engine::NewSequence()
                      .Append(engine::DoMove(myTransform, position, time))
                      .Join(engine::DoRotateQuaternion(myTransform, engine::Euler(ARRIVAL_TILT), time));
  if (callback) sequence.OnComplete(std::move(callback));
  return sequence;
}

void CotonController::GoToStart() {
  moveSequence.Kill();
  moveSequence = engine::NewSequence()
                     .Append(engine::DoMove(myTransform, startPos, RETURN_TIME))
                     .Join(engine::DoRotateQuaternion(myTransform, startRot, RETURN_TIME));
  SetWorking(false);
  isActive = false;
  touchingSkin = false;
  SetBrush(false);
}

void CotonController::SetWorking(bool working) {
  if (engine::Rigidbody* body = myRigidbody.Get()) {
    // Kinematic while parked, so physics leaves the swab to the tweens; gravity stays off in both
    // states.
    body->isKinematic = !working;
    body->useGravity = false;
  }
}

void CotonController::SetBrush(bool on) {
  if (engine::SpherePainter* painter = brush.Get()) painter->SetEnabled(on);
}

void CotonController::Update() {
  const engine::Input& input = GetWorld().input;
  // Decided at the press and kept until the next one, even while inactive: a drag that begins on
  // the UI never steers the swab, though it may slide off the UI later.
  if (input.GetPointerDown()) touchOnUi = IsPointerOverUi();
  if (!isActive || touchOnUi) {
    SetBrush(false);
    return;
  }
  const float dt = GetWorld().time.deltaTime;
  if (input.GetPointerUp()) {
    // The lift's step comes before the event, because a handler may start the return flight, which
    // this step would otherwise disturb.
    Lifted(dt);
    onTouchEnded.Raise();
  } else if (input.GetPointerDown()) {
    onTouchBegin.Raise();
  }
  if (isActive && input.GetPointer()) Held(dt);
  else SetBrush(false);
}

void CotonController::Held(float dt) {
  moveSequence.Kill();  // the finger takes over from the arrival
  const engine::Camera* camera = mainCamera.Get();
  if (camera) {
    const engine::Ray ray = camera->ScreenPointToRay(GetWorld().input.PointerPosition());
    // The plane lies at the swab's own height, so where no skin is found below, the target keeps
    // the present height.
    const engine::Plane plane(UP, myTransform.Position());
    float enter = 0.0f;
    if (plane.Raycast(ray, enter)) moveTargetPos = ray.GetPoint(enter);
  }
  engine::RaycastHit hit;
  // A ray, not a swept sphere: a sphere swept down through the patient's mesh tests a whole column
  // of its triangles and costs a hundred times more each frame, for the same riding height.
  touchingSkin = engine::Physics::Raycast(myTransform.Position() + UP * CAST_RISE, -UP, CAST_LENGTH, fruitLayer, hit);
  if (touchingSkin) {
    const engine::Quat press = PressInto(hit.normal);
    // Turns a share of the remaining angle: about 0.17 at 60 frames per second. The cap stops
    // frames longer than 0.1 s from turning past the goal.
    myTransform.SetRotation(glm::slerp(myTransform.Rotation(), press, std::min(1.0f, TURN_RATE * dt)));
    moveTargetPos.y = hit.point.y + SURFACE_LIFT;
  }
  SetBrush(touchingSkin);
  onMove.Raise();
  // Stepping on would pull the swab away from the return flight that GoToStart has just begun.
  if (!isActive) return;  // the stage ended on this move
  StepToward(moveTargetPos + fingerOffset, dt);
}

void CotonController::Lifted(float dt) {
  if (engine::Rigidbody* body = myRigidbody.Get()) {
    // The body is not kinematic while working, so leftover velocity would let it drift after the
    // finger is gone.
    body->velocity = engine::Vec3(0.0f);
    body->angularVelocity = engine::Vec3(0.0f);
  }
  myTransform.SetRotation(restRot);
  moveTargetPos.y = hoverHeight;
  touchingSkin = false;
  SetBrush(false);
  StepToward(moveTargetPos + fingerOffset, dt);
}

void CotonController::StepToward(engine::Vec3 target, float dt) {
  // At speed 5 a frame of 0.02 s covers at most 0.1 units, and the step ends on the target without
  // overshooting.
  myTransform.SetPosition(engine::MoveTowards(myTransform.Position(), target, movementSpeed * dt));
}

bool CotonController::IsPointerOverUi() {
  engine::EventSystem* events = GetWorld().FindService<engine::EventSystem>();
  return events && events->IsPointerOverUI();
}

}  // namespace Orvanta::OperationTools

/*
 * Plays one snip as a chain in which each stage starts the next from a tween's end: the flight in
 * ends by opening the blades, the opened blades let Update follow the finger, and coming near the
 * point starts the cut, whose end raises `onCut`. `isReadyToCut` is the gate between them: it is
 * set once the blades have opened and cleared by Open, Cut, GoToStart and OnDisable. Each callback
 * that reaches back into the scissors holds a Ref and tests it first, since a tween may end after
 * they are gone.
 */
#include "game/operations/cutting/ScissorsController.h"

#include <chrono>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/HapticManager.h"
#include "game/tools/ToolManager.h"
#include "game/utils/TaviCoroutine.h"

namespace {
const engine::Vec3 UP(0.0f, 1.0f, 0.0f);
const engine::Vec3 BLADES_POINT(-1.0f, 0.0f, 0.0f);
const engine::Vec3 FACING(0.0f, 0.42f, -0.91f);  // toward a camera 25 degrees above the work

// The timer runs on the shared coroutine runner and its callback captures nothing, so a pulse does
// not depend on the scissors still being there.
void PulseAfter(float seconds) {
  Helpers::CoroutineUtils::TaviCoroutine::Instance().Timer(std::chrono::duration<float>(seconds),
                                                           [] { Orvanta::HapticManager::MediumImpact(); });
}
}  // namespace

engine::Quat ScissorsController::WorkingRotation() { return engine::LookRotation(BLADES_POINT, FACING); }

void ScissorsController::Awake() {
  startPos = transform.Position();
  startRot = transform.Rotation();
  moveTargetPos = startPos;
  if (Orvanta::ToolManager* manager = Orvanta::ToolManager::instance.Get()) {
    mainCamera = manager->mainCamera;
    manager->scissorsController = this;
  }
}

void ScissorsController::Init(const engine::Transform& cutTarget) { Init(cutTarget.Position()); }

void ScissorsController::Init(engine::Vec3 cutTargetPos) {
  cutTargetPosition = cutTargetPos;
  Open();
}

void ScissorsController::Open() {
  isReadyToCut = false;
  // The gate is shut before the flight, so a held finger cannot pull against the tween.
  GoTo(
      cutTargetPosition + WORKING_OFFSET,
      [self = engine::Ref<ScissorsController>(this)] {
        if (self) self->OpenBlades();
      },
      FLY_TIME);
}

engine::SequenceHandle ScissorsController::GoTo(engine::Vec3 position, std::function<void()> then, float time) {
  // An earlier move still running would write the same transform as the new one.
  StopMoves();
  move = engine::NewSequence()
             .Append(engine::DoMove(transform, position, time))
             .Join(engine::DoRotateQuaternion(transform, WorkingRotation(), time))
             .OnComplete(std::move(then));
  return move;
}

void ScissorsController::OpenBlades() {
  TurnBlades(LEFT_OPEN_ANGLE, RIGHT_OPEN_ANGLE, OPEN_TIME, [self = engine::Ref<ScissorsController>(this)] {
    if (!self) return;
    // Following starts from where the scissors stand: if the finger's ray misses the plane, they
    // stay put instead of heading for an old target.
    self->moveTargetPos = self->transform.Position();
    self->isReadyToCut = true;
  });
}

// `then` hangs on the right blade alone. Both turns last equally long, so it still runs as the
// pair comes to rest.
void ScissorsController::TurnBlades(float leftAngle, float rightAngle, float time, std::function<void()> then) {
  leftTurn.Kill();
  rightTurn.Kill();
  if (engine::Transform* blade = left.Get())
    leftTurn = engine::DoLocalRotateQuaternion(*blade, engine::Euler(0.0f, leftAngle, 0.0f), time);
  if (engine::Transform* blade = right.Get()) {
    rightTurn = engine::DoLocalRotateQuaternion(*blade, engine::Euler(0.0f, rightAngle, 0.0f), time)
                    .OnComplete(std::move(then));
    return;
  }
  // Scissors without a right blade still go on, once the time is up.
  rightTurn = engine::NewSequence().AppendInterval(time).OnComplete(std::move(then));
}

void ScissorsController::Update() {
  if (!isReadyToCut) return;
  const engine::Input& input = GetWorld().input;
  if (!input.GetPointer()) return;
  const engine::Vec3 position = transform.Position();
  if (const engine::Camera* camera = mainCamera.Get()) {
    const engine::Ray ray = camera->ScreenPointToRay(input.PointerPosition());
    const engine::Plane plane(UP, position);
    if (float enter = 0.0f; plane.Raycast(ray, enter)) moveTargetPos = ray.GetPoint(enter);
  }
  // The target's own height is dropped. From the working spot the point is about 0.34 away level
  // (0.32 and 0.12), so some 0.14 of travel brings the scissors within the 0.2 that snaps.
  const engine::Vec3 next = engine::MoveTowards(position, engine::Vec3(moveTargetPos.x, position.y, moveTargetPos.z),
                                                movementSpeed * GetWorld().time.deltaTime);
  transform.SetPosition(next);
  const engine::Vec3 level(cutTargetPosition.x, next.y, cutTargetPosition.z);
  if (glm::distance(next, level) < SNAP_DISTANCE) Cut();
}

void ScissorsController::Cut() {
  // Cleared first, so that the next Update cannot start a second cut.
  isReadyToCut = false;
  StopMoves();
  move = engine::NewSequence().Append(engine::DoMove(transform, cutTargetPosition, CUT_TIME));
  onSnap.Raise();
  // From the open pose the left blade turns 55 to 35 and the right one 15 to 35, 20 degrees each.
  TurnBlades(CLOSED_ANGLE, CLOSED_ANGLE, CUT_TIME, [self = engine::Ref<ScissorsController>(this)] {
    if (self) self->onCut.Raise();
  });
  PulseAfter(FIRST_PULSE);
  PulseAfter(SECOND_PULSE);
}

void ScissorsController::GoToStart() {
  isReadyToCut = false;
  StopMoves();
  move = engine::NewSequence()
             .Append(engine::DoMove(transform, startPos, RETURN_TIME))
             .Join(engine::DoRotateQuaternion(transform, startRot, RETURN_TIME));
}

void ScissorsController::StopMoves() { move.Kill(); }

void ScissorsController::OnDisable() { isReadyToCut = false; }

/*
 * Steers the syringe with a held finger, swings it onto an injection point and turns the holding
 * time into plunger travel. The state decides what a held finger does: Move steers, Injection
 * pushes the plunger and None ignores it, while isActive shuts out all touches during the fly-in
 * and after a reset. A trigger contact leads from Move to Injection, and a full plunger leads to
 * None and then, after the lift-off, back to Move, until the requested number of injections is
 * reached. Flights share the single moveTo handle, so each one kills the one before it.
 */
#include "game/operations/grasping/SyringeController.h"

#include <algorithm>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/operations/grasping/IInject.h"
#include "game/tools/ToolManager.h"

namespace Orvanta::OperationTools {

namespace {
const engine::Vec3 UP(0.0f, 1.0f, 0.0f);
constexpr float PLUNGER_FULL = 100.0f;  // the plunger's blend shape at the end of its stroke
}  // namespace

void SyringeController::Awake() {
  myTransform = transform;
  // The pose the tool has in the scene is remembered as its home; ResetController flies back to
  // it.
  startPos = transform.Position();
  startRot = transform.Rotation();
  if (ToolManager* manager = ToolManager::instance.Get()) {
    mainCamera = manager->mainCamera;
    manager->syringeController = this;
  }
}

void SyringeController::OnDestroy() { moveTo.Kill(); }

void SyringeController::Init(engine::Color, int injectionCount, engine::Vec3 readyPosition,
                             std::function<void()> arrived) {
  maxInjectionCount = injectionCount;
  currentInjectionCount = 0;
  initPos = readyPosition;
  state = ESyringeState::None;
  // Touches are ignored until the fly-in has ended and its callback has set the flag again.
  isActive = false;
  moveTo.Kill();
  moveTo = engine::NewSequence()
               .Append(engine::DoMove(transform, initPos, TRAVEL_TIME))
               .Join(engine::DoRotateQuaternion(transform, workRotation, TRAVEL_TIME))
               .OnComplete([self = engine::Ref<SyringeController>(this), arrived = std::move(arrived)] {
                 if (!self) return;
                 self->isActive = true;
                 self->state = ESyringeState::Move;
                 if (arrived) arrived();
               });
}

void SyringeController::MoveTo(engine::Vec3 to, std::function<void()> completeCallback, float time) {
  moveTo.Kill();
  moveTo = engine::NewSequence()
               .Append(engine::DoMove(transform, to, time))
               .Join(engine::DoRotateQuaternion(transform, workRotation, time));
  // The model under the root turns back to its neutral rotation over the same time, undoing the
  // tilt that SwingOnto gave it.
  if (engine::Transform* model = syringeModelTransform.Get())
    moveTo.Insert(0.0f, engine::DoLocalRotateQuaternion(*model, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), time));
  moveTo.OnComplete(std::move(completeCallback));
}

void SyringeController::Update() {
  if (!isActive) return;
  const engine::Input& input = GetWorld().input;
  // Release and press are handled before the test for a held pointer, so that a release is still
  // reported on a frame with no finger down.
  if (input.GetPointerUp()) {
    spraying = false;
    if (state == ESyringeState::Move) Rise();
    onTouchEnded.Raise();
  } else if (input.GetPointerDown()) {
    onTouchBegin.Raise();
  }
  if (!input.GetPointer()) return;
  if (state == ESyringeState::Injection) Inject();
  else if (state == ESyringeState::Move) Steer();
}

void SyringeController::Rise() {
  const engine::Vec3 at = transform.Position();
  const float step = MOVEMENT_SPEED * GetWorld().time.deltaTime;
  transform.SetPosition(engine::MoveTowards(at, engine::Vec3(at.x, initPos.y, at.z), step));
}

void SyringeController::Steer() {
  engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::Main(GetWorld());
  if (!camera) return;
  const engine::Vec3 at = transform.Position();
  ray = camera->ScreenPointToRay(GetWorld().input.PointerPosition());
  float enter = 0.0f;
  // The finger is projected onto a horizontal plane at the tool's present height, so without skin
  // below the height stays as it is. If the ray misses the plane, the offset is taken off here and
  // added again below, which leaves the tool where it stands.
  if (engine::Plane(UP, at).Raycast(ray, enter)) targetPos = ray.GetPoint(enter);
  else targetPos = at - fingerOffset;
  // The probe starts 2 units above the tool, so that skin rising higher than the needle is still
  // hit from outside. It measures under the tool's present place, not under the finger.
  if (engine::Physics::Raycast(at + UP * PROBE_LIFT, -UP, PROBE_LENGTH, fruitLayer, hit))
    targetPos.y = hit.point.y + SKIN_GAP;
  const float step = MOVEMENT_SPEED * GetWorld().time.deltaTime;
  transform.SetPosition(engine::MoveTowards(at, targetPos + fingerOffset, step));
}

void SyringeController::OnTriggerEnter(engine::Collider& other) { Touch(other); }
// Contacts that last count as well: a point touched while the syringe cannot be steered is taken
// once it is back in Move.
void SyringeController::OnTriggerStay(engine::Collider& other) { Touch(other); }

void SyringeController::Touch(engine::Collider& other) {
  if (!isActive || state != ESyringeState::Move || !other.gameObject.CompareTag(IInject::POINT_TAG)) return;
  SwingOnto(other.transform);
}

void SyringeController::SwingOnto(engine::Transform& point) {
  // Already injecting: a finger held through the swing moves the plunger before the point is known.
  state = ESyringeState::Injection;
  moveTo.Kill();
  // The needle ends 0.025 units below the point, measured along the point's own up axis, and faces
  // against the point's forward axis.
  const engine::Vec3 into = point.Position() - point.Up() * NEEDLE_DEPTH;
  moveTo =
      engine::NewSequence()
          .Append(engine::DoMove(transform, into, SWING_TIME))
          .Join(engine::DoRotateQuaternion(transform, engine::LookRotation(-point.Forward(), point.Up()), SWING_TIME));
  if (engine::Transform* model = syringeModelTransform.Get())
    moveTo.Insert(0.0f, engine::DoLocalRotateQuaternion(*model, injectModelRotation, SWING_TIME));
  // The point is announced only if it still exists and the syringe is still injecting when the
  // swing ends.
  moveTo.OnComplete([self = engine::Ref<SyringeController>(this), target = engine::Ref<engine::Transform>(&point)] {
    if (self && target && self->state == ESyringeState::Injection) self->onReadyToInject.Raise(*target);
  });
}

void SyringeController::Inject() {
  PlaySpray();
  // A full stroke of 120 at 40 per second takes 3 seconds; with a deltaTime of 0.02 each held
  // frame adds 0.8. The clamp makes the last fraction raised exactly 1.
  currentBlendWeight = std::min(currentBlendWeight + GetWorld().time.deltaTime * BLEND_SPEED, TOTAL_BLEND_WEIGHT);
  SetPlunger(currentBlendWeight);
  // The point hears of its last fraction before the injection ends, so that it is finished before
  // the stage can complete.
  onInject.Raise(currentBlendWeight / TOTAL_BLEND_WEIGHT);
  // The state is read again because a listener to onInject may have reset the syringe in the
  // meantime.
  if (currentBlendWeight >= TOTAL_BLEND_WEIGHT && state == ESyringeState::Injection) InjectionDone();
}

void SyringeController::InjectionDone() {
  // Leaving Injection first keeps a finger that is still down from pushing on. After the last
  // injection the syringe stays where it is and only reports; otherwise it lifts off.
  state = ESyringeState::None;
  ++currentInjectionCount;
  HapticManager::MediumImpact();
  if (currentInjectionCount >= maxInjectionCount) {
    onDone.Raise();
    return;
  }
  const engine::Vec3 at = transform.Position();
  MoveTo(
      engine::Vec3(at.x, initPos.y, at.z) + fingerOffset,
      [self = engine::Ref<SyringeController>(this)] {
        // A reset during the lift-off clears isActive, and the syringe must not become steerable
        // again after that.
        if (!self || !self->isActive) return;
        self->state = ESyringeState::Move;
        // The plunger is drawn back only after the lift-off, so it stays pushed in while the
        // needle leaves the point.
        self->currentBlendWeight = 0.0f;
        self->SetPlunger(0.0f);
      },
      TRAVEL_TIME);
}

void SyringeController::ResetController() {
  isActive = false;
  state = ESyringeState::None;
  spraying = false;
  currentBlendWeight = 0.0f;
  currentInjectionCount = 0;
  SetPlunger(0.0f);
  moveTo.Kill();
  moveTo = engine::NewSequence()
               .Append(engine::DoMove(transform, startPos, TRAVEL_TIME))
               .Join(engine::DoRotateQuaternion(transform, startRot, TRAVEL_TIME));
}

// Converts the plunger weight of 0 to 120 into the blend shape's 0 to 100: a weight of 60 gives
// 50.
void SyringeController::SetPlunger(float weight) {
  if (engine::SkinnedMeshRenderer* mesh = skinnedMesh.Get())
    mesh->SetBlendShapeWeight(0, weight / TOTAL_BLEND_WEIGHT * PLUNGER_FULL);
}

void SyringeController::PlaySpray() {
  // Inject calls this on each held frame; the flag lets the sound through once, until the finger
  // lifts or the syringe is reset.
  if (spraying) return;
  spraying = true;
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::Spray, false);
}

}  // namespace Orvanta::OperationTools

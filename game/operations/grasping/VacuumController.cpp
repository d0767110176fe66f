/*
 * Flies the tool from its resting pose to a hover point, steers it over the patient by finger and
 * reports tagged objects it touches to the stage that called Init. Pointer input counts once the
 * flight has ended: a press lowers the nozzle, holding steers it and a release lifts it. Tweens
 * and steering all write the same transform, so each phase kills or waits out the movement it
 * would fight with. lastPos links the phases as the point that descents aim for and lifts start
 * from. DisableVacuum stops input and returns the tool to the pose stored in Awake.
 */
#include "game/operations/grasping/VacuumController.h"

#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "game/feedback/HapticManager.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/grasping/Vacuum.h"
#include "game/tools/ToolManager.h"

namespace Orvanta::OperationTools {

namespace {
const engine::Vec3 UP(0.0f, 1.0f, 0.0f);
}

void VacuumController::Awake() {
  myTransform = transform;
  _stitchController = FindStitchController();
  myRigidbody = gameObject.GetComponent<engine::Rigidbody>();
  if (!myRigidbody) myRigidbody = gameObject.AddComponent<engine::Rigidbody>();
  // Tweens and steering set the position directly, so forces and gravity must not move the tool as
  // well.
  myRigidbody->isKinematic = true;
  myRigidbody->useGravity = false;
  // Taken before any flight, because this is the pose DisableVacuum returns to.
  startPos = transform.Position();
  startRot = transform.Rotation();
  lastPos = startPos;
  if (ToolManager* manager = ToolManager::instance.Get()) mainCamera = manager->mainCamera;
  ShowParticle(false);
  LevelManager::OnLevelCompleteEvent.Add(this, &VacuumController::OnLevelComplete);
  // Vacuum::OnInitialised finds the tool through this registration.
  if (ToolManager* manager = ToolManager::instance.Get()) manager->vacuumController = this;
}

void VacuumController::OnDestroy() {
  LevelManager::OnLevelCompleteEvent.Remove(this, &VacuumController::OnLevelComplete);
  KillTweens();
}

StitchController* VacuumController::FindStitchController() const {
  if (StitchController* known = StitchController::instance.Get()) return known;
  return GetWorld().FindObjectOfType<StitchController>(true);
}

void VacuumController::Init(Vacuum& stage, engine::Vec3 hoverPosition, std::function<void()> callback) {
  // Looked up again because the search in Awake may have found nothing.
  if (!_stitchController) _stitchController = FindStitchController();
  if (StitchController* stitch = _stitchController.Get()) stitch->Disable();
  // A return flight may still be under way and would pull against the new one.
  KillTweens();
  owner = &stage;
  ShowParticle(false);
  lastPos = hoverPosition;
  flyTween =
      engine::DoMove(transform, hoverPosition, FLY_IN_TIME).OnComplete([self = engine::Ref<VacuumController>(this)] {
        // Input opens only here, so a touch cannot start a descent while the tool is still flying
        // in.
        if (self) self->isActive = true;
      });
  turnTween =
      engine::DoRotateQuaternion(transform, workRotation, FLY_IN_TIME).OnComplete([callback = std::move(callback)] {
        if (callback) callback();
      });
}

// Can be called repeatedly, as stage completion, stage disabling and level completion all lead
// here; a further call restarts the return from wherever the tool is.
void VacuumController::DisableVacuum() {
  isActive = false;
  KillTweens();
  ShowParticle(false);
  flyTween = engine::DoMove(transform, startPos, RETURN_TIME);
  turnTween = engine::DoRotateQuaternion(transform, startRot, RETURN_TIME);
}

void VacuumController::OnLevelComplete(int, const std::vector<LevelCompleteReward>&) { DisableVacuum(); }

void VacuumController::KillTweens() {
  goDownTween.Kill();
  goUpTween.Kill();
  flyTween.Kill();
  turnTween.Kill();
}

void VacuumController::ShowParticle(bool shown) {
  if (engine::SceneObject* particle = vacuumParticle.Get()) particle->SetActive(shown);
}

void VacuumController::GoUp() {
  // Back off the skin toward the camera, to where it hovered.
  const engine::Camera* camera = ViewCamera();
  // With a camera looking straight down, forward is (0, -1, 0) and the lift goes along (0, 1, 0);
  // without a camera it goes straight up too.
  const engine::Vec3 back = camera ? -camera->transform.Forward() : UP;
  goUpTween = engine::DoMove(transform, lastPos + back * LIFT_DISTANCE, LIFT_TIME);
}

void VacuumController::GoDown() {
  goDownTween =
      engine::DoMove(transform, lastPos, DESCENT_TIME).OnComplete([self = engine::Ref<VacuumController>(this)] {
        if (self) self->lastPos = self->transform.Position();
      });
}

void VacuumController::Update() {
  if (!isActive) return;
  const engine::Input& input = GetWorld().input;
  // Decided on the press and kept until the next one: a drag begun on the UI stays ignored after
  // leaving it, and one begun elsewhere is not cut off when it crosses the UI.
  if (input.GetPointerDown()) touchOnUi = IsPointerOverUi();
  if (touchOnUi) return;
  if (input.GetPointerUp()) TouchUp();
  else if (input.GetPointerDown()) TouchDown();
  if (input.GetPointer()) Steer();
}

void VacuumController::TouchUp() {
  // A release can come in mid-descent. lastPos is then still the descent's target, so the lift
  // ends above the touched point and not above where the nozzle was stopped.
  goDownTween.Kill();
  ShowParticle(false);
  GoUp();
  onTouchEnded.Raise();
}

void VacuumController::TouchDown() {
  goUpTween.Kill();
  const std::optional<engine::Vec3> skin = SkinPoint(TOUCH_CLEARANCE);
  // A finger off the patient falls back to the plane through the tool. If that gives no point
  // either, the previous target stays.
  if (skin) moveTargetPos = *skin;
  else if (const std::optional<engine::Vec3> point = PointInToolPlane()) moveTargetPos = *point;
  // Must be set before GoDown, which moves to lastPos.
  lastPos = moveTargetPos;
  GoDown();
  ShowParticle(true);
  onTouchBegin.Raise();
}

void VacuumController::Steer() {
  // The descent owns the nozzle while it plays; steering takes over where it ends.
  if (goDownTween.IsActive()) return;
  // Off the patient the nozzle waits at the last place on the skin it was sent to.
  if (const std::optional<engine::Vec3> skin = SkinPoint(STEER_CLEARANCE)) moveTargetPos = *skin;
  // Scaling by frame time keeps the speed independent of frame rate: at speed 2 and a frame of
  // 0.02 seconds the nozzle moves at most 0.04 units.
  const float step = movementSpeed * GetWorld().time.deltaTime;
  transform.SetPosition(engine::MoveTowards(transform.Position(), moveTargetPos, step));
  // Kept current so that a release lifts the nozzle from where steering left it.
  lastPos = transform.Position();
}

engine::Camera* VacuumController::ViewCamera() const {
  engine::Camera* camera = mainCamera.Get();
  return camera ? camera : engine::Camera::Main(GetWorld());
}

// Needs a camera; both callers check for one first.
engine::Ray VacuumController::FingerRay() const {
  // Aimed a little above the finger on the screen, so that the finger does not hide the nozzle.
  const engine::Vec2 pointer = GetWorld().input.PointerPosition() + engine::Vec2(0.0f, fingerOffsetPixels);
  return ViewCamera()->ScreenPointToRay(pointer);
}

std::optional<engine::Vec3> VacuumController::SkinPoint(float clearance) {
  if (!ViewCamera()) return std::nullopt;
  if (!engine::Physics::Raycast(FingerRay(), RAY_LENGTH, fruitLayer, hit)) return std::nullopt;
  // Moves the point off the surface along its normal: a hit at height 1 on a level surface with
  // clearance 0.1 gives height 1.1.
  return hit.point + hit.normal * clearance;
}

std::optional<engine::Vec3> VacuumController::PointInToolPlane() const {
  const engine::Camera* camera = ViewCamera();
  if (!camera) return std::nullopt;
  // The plane faces the camera and passes through the tool, so the point found keeps the tool's
  // present depth in the view.
  const engine::Plane plane(-camera->transform.Forward(), transform.Position());
  const engine::Ray ray = FingerRay();
  float enter = 0.0f;
  if (!plane.Raycast(ray, enter)) return std::nullopt;
  return ray.GetPoint(enter);
}

bool VacuumController::IsPointerOverUi() const {
  engine::EventSystem* events = GetWorld().FindService<engine::EventSystem>();
  return events && events->IsPointerOverUI();
}

void VacuumController::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject.CompareTag(VACUUM_TAG)) PullObject(other.gameObject);
}

void VacuumController::PullObject(engine::SceneObject& object) {
  HapticManager::MediumImpact();
  // Every collider of it: a worm is caught once, however many of its parts touched the nozzle.
  for (engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(false);
  // The stage compares objects by address, so the tagged collider has to sit on the very object
  // listed in vacuumObjects.
  if (Vacuum* stage = owner.Get()) stage->CheckObject(object, path);
}

}  // namespace Orvanta::OperationTools

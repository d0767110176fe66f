/*
 * Carries the tweezers through removal, placement and worm pulling as a state machine on useType.
 * While a finger is held, Update moves the tool and Act looks for whatever the present mode can
 * grip or drop on. A grip or drop found there switches useType to Disable and runs as a tween
 * sequence, whose end opens the next mode or raises an event for the stage. The lists of objects
 * and free spots are shared with the stage that handed them over, so erasing an entry here is seen
 * there too.
 */
#include "game/operations/grasping/TweezersController.h"

#include <algorithm>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/level/HoldData.h"
#include "game/level/LevelManager.h"
#include "game/level/WasteTray.h"
#include "game/operations/cutting/StitchController.h"
#include "game/operations/grasping/BigWormController.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta::OperationTools {

namespace {

using engine::Vec3;

constexpr int BABY_MASK = 1 << Constants::BABY_LAYER;
constexpr int REMOVABLE_MASK = 1 << Constants::REMOVABLE_LAYER;
constexpr int WASTETRAY_MASK = 1 << Constants::WASTETRAY_LAYER;
const Vec3 UP(0.0f, 1.0f, 0.0f);

// Replaces only the height. Used for carrying straight up and for comparing places as seen from
// above.
Vec3 Across(Vec3 point, float height) { return Vec3(point.x, height, point.z); }

void PlayCue(AudioType cue) {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(cue, false);
}

// Compares the objects themselves, so an object listed twice loses both entries.
void Remove(TweezersController::TransformList& list, const engine::Transform& item) {
  std::erase_if(list, [&](const engine::Ref<engine::Transform>& entry) { return entry.Get() == &item; });
}

}  // namespace

void TweezersController::Awake() {
  // The pose in the scene is the home that GoToStart returns to, so it must be read before
  // anything moves the tool.
  startPos = transform.Position();
  startRot = transform.Rotation();
  ToolManager* manager = ToolManager::instance.Get();
  if (manager) mainCamera = manager->mainCamera;
  // The world is searched only when no instance has registered itself.
  _stitchController = StitchController::instance.Get() ? StitchController::instance.Get()
                                                       : GetWorld().FindObjectOfType<StitchController>(true);
  if (manager) manager->tweezersController = this;
}

void TweezersController::OnDestroy() { sequence.Kill(); }

// Layout points are written for a patient at TABLE_SPOT and are shifted by as much as the spawn
// point differs from it: a spawn point 2 units further along x moves them by 2 along x. Without a
// level manager or spawn point they are used unchanged.
Vec3 TweezersController::Scene(Vec3 layoutPoint) const {
  const LevelManager* manager = LevelManager::instance.Get();
  const engine::Transform* spawn = manager ? manager->spawnPoint.Get() : nullptr;
  return spawn ? layoutPoint + (spawn->Position() - TABLE_SPOT) : layoutPoint;
}

float TweezersController::JawOpening() const {
  const engine::Transform* jaw = left.Get();
  if (!jaw) return 0.0f;
  float yaw = jaw->LocalEulerAngles().y;
  // The reverse of AppendJaws, which turns the left jaw to 180 minus the opening: a yaw of 160
  // reads as an opening of 20.
  return 180.0f - yaw;
}

// The object's own HoldData decides how far the jaws open; the caller's fallback counts only when
// it has none.
float TweezersController::AngleOf(const engine::Transform& object, float fallback) {
  const HoldData* data = object.Owner().GetComponent<HoldData>();
  return data ? data->tweezerAngle : fallback;
}

// ---- Init forms

void TweezersController::FlyTo(Vec3 layoutPoint, Vec3 euler, std::function<void()> then) {
  // The rotation is set at once; only the position is tweened.
  transform.SetRotation(engine::Euler(euler));
  Run(engine::NewSequence()
          .Append(engine::DoMove(transform, Scene(layoutPoint), MOVE_TIME))
          .OnComplete([self = engine::Ref<TweezersController>(this), then = std::move(then)] {
            // The callbacks passed in hold a plain this pointer, so they may run only while the
            // tweezers still exist.
            if (self) then();
          }));
}

void TweezersController::Init(EUseType type, bool cord, SharedList removables) {
  if (StitchController* stitch = _stitchController.Get()) stitch->Disable();
  hasCord = cord;
  if (removables) {
    // A removal hands over its own list, whichever way it finds its objects: otherwise a Baby-mode
    // removal would drop into a stale (empty) list and report the last removal after the first drop.
    removableObjects = std::move(removables);
    // Remembered because useType changes with every grip and drop; DropObject returns to this mode
    // for the next object.
    removalMode = type;
  }
  PlayCue(AudioType::Whoosh);
  // The mode is taken once the tweezers are ready: a touch on the way in is nobody's.
  FlyTo(READY_SPOT, READY_EULER, [this, type] { useType = type; });
}

void TweezersController::Init(EUseType type, engine::Transform& object, SharedList spots) {
  placementObject = object;
  // Without a list the former spots stay in use. With one, the list is shared, so spots filled
  // later vanish from the stage's list as well.
  if (spots) placementPosition = std::move(spots);
  hasCord = false;
  // Touches do nothing during the flight. The grip needs no finger: the callback starts
  // PlaceObjectGet on arrival.
  useType = EUseType::Disable;
  PlayCue(AudioType::Whoosh);
  FlyTo(PLACEMENT_READY_SPOT, READY_EULER, [this, type] {
    useType = type;
    PlaceObjectGet();
  });
}

// Serves two jobs: the worm, which then waits for a finger, and the next object of a placement
// phase under way, which keeps the spots still free.
void TweezersController::Init(EUseType type, engine::Transform& object) {
  hasCord = false;
  placementObject = object;
  PlayCue(AudioType::Whoosh);
  if (type == EUseType::BigWormHold) {
    // PullWorm measures from here how far the worm has come out.
    wormStart = object.Position();
    FlyTo(WORM_READY_SPOT, WORM_EULER, [this, type] { useType = type; });
    // Must follow FlyTo, which replaces the sequence: the jaws join the new flight and open during
    // it.
    AppendJaws(sequence, WORM_JAWS, true, true);
    return;
  }
  useType = EUseType::Disable;
  FlyTo(PLACEMENT_READY_SPOT, READY_EULER, [this, type] {
    useType = type;
    PlaceObjectGet();
  });
}

void TweezersController::GoToStart() {
  GoToStart(nullptr);
  // Empties the shared list itself, so the stage that handed over the spots loses them too. The
  // form with a callback leaves the list alone.
  placementPosition->clear();
}

void TweezersController::GoToStart(std::function<void()> callback) {
  // Detached first, so that the tool no longer follows a parent while it flies to its home
  // position.
  transform.SetParent(nullptr);
  useType = EUseType::Disable;
  Run(engine::NewSequence()
          .Append(engine::DoMove(transform, startPos, HOME_TIME))
          .Join(engine::DoRotateQuaternion(transform, startRot, HOME_TIME))
          .OnComplete(std::move(callback)));
  HideDragHint();
}

// ---- The frame

bool TweezersController::PointerOnPlane(Vec3& point) const {
  const engine::Camera* camera = mainCamera.Get();
  if (!camera) return false;
  const engine::Ray ray = camera->ScreenPointToRay(GetWorld().input.PointerPosition());
  float enter = 0.0f;
  // The plane lies at the tool's present height. On a miss the point is left untouched, so callers
  // go on with their last value.
  if (!engine::Plane(UP, transform.Position()).Raycast(ray, enter)) return false;
  point = ray.GetPoint(enter);
  return true;
}

bool TweezersController::CastThroughTweezers(int mask, engine::RaycastHit& hit) const {
  const engine::Camera* camera = mainCamera.Get();
  if (!camera) return false;
  // The ray runs from the camera through the tool's place on the screen. It therefore finds what
  // the player sees behind the tweezers, which need not be what lies straight below them.
  const Vec3 screen = camera->WorldToScreenPoint(transform.Position());
  return engine::Physics::Raycast(camera->ScreenPointToRay(engine::Vec2(screen)), RAY_LENGTH, mask, hit);
}

bool TweezersController::CastThroughPointer(int mask, engine::RaycastHit& hit) const {
  const engine::Camera* camera = mainCamera.Get();
  if (!camera) return false;
  return engine::Physics::Raycast(camera->ScreenPointToRay(GetWorld().input.PointerPosition()), RAY_LENGTH, mask, hit);
}

void TweezersController::Update() {
  if (useType == EUseType::Disable) return;
  const engine::Input& input = GetWorld().input;
  if (input.GetPointerDown()) {
    HideDragHint();
    // Starts the drag at the finger's present place; otherwise the first worm pull would include
    // the distance from the previous touch.
    PointerOnPlane(lastHitPoint);
    onTouchBegin.Raise();
  } else if (input.GetPointerUp()) {
    onTouchEnded.Raise();
  }
  if (!input.GetPointer()) return;
  PointerOnPlane(moveTargetPos);
  if (useType == EUseType::BigWormPullOut) {
    PullWorm();
  } else {
    Steer(GetWorld().time.deltaTime);
  }
  // Stored after the move, so that the next frame's difference covers one frame of dragging.
  // HoldBaby uses lastPos to lift back over the place last steered to.
  lastHitPoint = moveTargetPos;
  lastPos = transform.Position();
  // Runs last, so that the search starts from where the tool has just moved.
  Act();
}

void TweezersController::Steer(float deltaTime) {
  // The step is capped by movementSpeed, so the tool trails a fast finger instead of jumping to
  // it.
  transform.SetPosition(
      engine::MoveTowards(transform.Position(), moveTargetPos + fingerOffset, movementSpeed * deltaTime));
}

void TweezersController::PullWorm() {
  engine::Transform* worm = placementObject.Get();
  if (!worm) return;
  const Vec3 d = moveTargetPos - lastHitPoint;
  // Only a drag towards positive z pulls, and its z share alone sets the distance. Sideways or
  // backward drags leave the worm where it is, so it never slips back in.
  if (d.z > 0.0f) {
    HapticManager::MediumImpact();
    worm->SetPosition(worm->Position() + worm->TransformDirection(WORM_PULL_DIRECTION) * d.z);
    transform.SetPosition(worm->Position());
    onDrag.Raise(d);
  }
  // Measured as the straight distance from where the worm lay at Init, not as the sum of the
  // drags, so lifting the finger in between loses nothing.
  if (glm::distance(worm->Position(), wormStart) < PULL_OUT_LENGTH) return;
  useType = EUseType::BigWormDrop;
  if (BigWormController* animation = worm->Owner().GetComponent<BigWormController>()) animation->PlayHoldAnim();
  // From here the worm is carried along by the steering. The removal is reported now, while the
  // drop into the tray is still to come.
  worm->SetParent(&transform);
  onRemoveComplete.Raise();
}

// Each mode tests for its own target once per held frame. A mode that finds nothing stays open and
// tries again on the next one.
void TweezersController::Act() {
  engine::RaycastHit hit;
  switch (useType) {
    case EUseType::Baby: {
      const engine::Transform* tip = rayPoint.Get() ? rayPoint.Get() : &transform;
      if (engine::Physics::Raycast(tip->Position(), -UP, RAY_LENGTH, BABY_MASK, hit) && hit.transform) {
        holdingObject = hit.transform;
        // Closed before the grip starts, or the next held frame would find the same object and
        // start over.
        useType = EUseType::Disable;
        HoldBaby();
      }
      return;
    }
    case EUseType::RemoveObject:
      if (CastThroughTweezers(REMOVABLE_MASK, hit) && hit.transform) {
        useType = EUseType::Disable;
        HoldObject(*hit.transform);
      }
      return;
    case EUseType::DropObject:
    case EUseType::BigWormDrop:
      // Either the tool or the finger over the tray is enough. The second ray is cast only when
      // the first finds nothing.
      if ((CastThroughTweezers(WASTETRAY_MASK, hit) || CastThroughPointer(WASTETRAY_MASK, hit)) && hit.transform) {
        targetObject = hit.transform;
        if (useType == EUseType::DropObject) DropObject(*hit.transform);
        else DropWorm(*hit.transform);
      }
      return;
    case EUseType::PlaceObjectDrop:
      // Takes the first spot in list order within reach, not the nearest. The spot is raised to
      // the tool's height first, so only the horizontal distance counts: a tool at (1, 5, 2) is at
      // distance 0 from a spot at (1, 0, 2).
      for (const engine::Ref<engine::Transform>& spot : *placementPosition) {
        const engine::Transform* p = spot.Get();
        if (!p || glm::distance(Across(p->Position(), transform.Position().y), transform.Position()) > SPOT_REACH)
          continue;
        currentPlacementPosition = spot;
        useType = EUseType::Disable;
        PlaceObjectDrop();
        return;
      }
      return;
    case EUseType::BigWormHold:
      if (const engine::Transform* worm = placementObject.Get();
          worm && glm::distance(Across(worm->Position(), transform.Position().y), transform.Position()) <= WORM_REACH) {
        HoldWorm();
        useType = EUseType::Disable;
      }
      return;
    // Nothing to look for here: PlaceObjectGet runs as a sequence of its own, and the worm's pull
    // is handled in Update.
    case EUseType::Disable:
    case EUseType::PlaceObjectGet:
    case EUseType::BigWormPullOut: return;
  }
}

// ---- Sequences

void TweezersController::Run(engine::SequenceHandle next) {
  // One sequence at a time: a new one takes over the tweezers from the one under way.
  sequence.Kill();
  sequence = next;
}

void TweezersController::AppendJaws(engine::SequenceHandle& to, float a, bool linear, bool join) {
  engine::Transform* l = left.Get();
  engine::Transform* r = right.Get();
  if (!l || !r) return;
  const engine::EEase ease = linear ? engine::EEase::Linear : engine::EEase::OutQuad;
  // The jaws turn in mirror image about 180 degrees: an opening of 20 gives 160 on the left and
  // 200 on the right. With join they move along with the tween added before, otherwise they form a
  // new step; the right jaw always moves with the left. If either jaw is missing, nothing is
  // added.
  auto leftTween = engine::DoLocalRotate(*l, Vec3(0.0f, 180.0f - a, 0.0f), JAW_TIME).SetEase(ease);
  if (join) to.Join(leftTween);
  else to.Append(leftTween);
  to.Join(engine::DoLocalRotate(*r, Vec3(0.0f, 180.0f + a, 0.0f), JAW_TIME).SetEase(ease));
}

void TweezersController::Pulse() { HapticManager::MediumImpact(); }

void TweezersController::ShowDragHint() const {
  if (UI::TutorialMenu* menu = UI::TutorialMenu::instance.Get()) menu->ShowDragTutorial();
}

void TweezersController::HideDragHint() const {
  if (UI::TutorialMenu* menu = UI::TutorialMenu::instance.Get()) menu->HideDragTutorial();
}

void TweezersController::HoldBaby() {
  engine::Transform* baby = holdingObject.Get();
  if (!baby) return;
  engine::SequenceHandle s = engine::NewSequence();
  AppendJaws(s, AngleOf(*baby, BABY_ANGLE), false, false);
  s.Join(engine::DoMove(transform, baby->Position(), MOVE_TIME).OnComplete(&TweezersController::Pulse));
  const engine::Ref<TweezersController> self(this);
  // Runs after the jaws and the approach. With a cord the baby is gripped but not attached, so it
  // stays in place when the tool lifts.
  s.AppendCallback([self, baby = engine::Ref<engine::Transform>(baby)] {
    if (self && baby && !self->hasCord) baby->SetParent(&self->transform);
  });
  s.OnComplete([self] {
    if (!self) return;
    // With a cord the mode stays at Disable and the listener to onHoldBaby has to go on from
    // there; without one the baby can be carried to the tray at once.
    if (self->hasCord) {
      self->onHoldBaby.Raise();
    } else {
      self->useType = EUseType::DropObject;
      self->ShowDragHint();
    }
    // The lift is a sequence of its own, started only after the event or the mode change.
    self->Run(engine::NewSequence().Append(
        engine::DoMove(self->transform, Across(self->lastPos, self->SceneHeight(LIFT_HEIGHT)), MOVE_TIME)));
  });
  Run(s);
}

void TweezersController::HoldObject(engine::Transform& object) {
  holdingObject = object;
  const Vec3 at = object.Position();
  engine::SequenceHandle s = engine::NewSequence();
  AppendJaws(s, AngleOf(object, 0.0f), true, false);
  s.Join(engine::DoMove(transform, at, MOVE_TIME).SetEase(engine::EEase::Linear));
  const engine::Ref<TweezersController> self(this);
  // The object is attached only once the jaws have reached it; attached earlier, it would be moved
  // by the approach itself.
  s.AppendCallback([self, held = engine::Ref<engine::Transform>(object)] {
    if (!self || !held) return;
    Pulse();
    PlayCue(AudioType::Pop);
    held->SetParent(&self->transform);
  });
  // Uses the position read before the grip, so the tool rises straight up from where the object
  // lay.
  s.Append(engine::DoMove(transform, Across(at, SceneHeight(CARRY_HEIGHT)), MOVE_TIME).SetEase(engine::EEase::Linear));
  s.OnComplete([self] {
    if (!self || self->hasCord) return;
    self->useType = EUseType::DropObject;
    self->ShowDragHint();
  });
  Run(s);
}

void TweezersController::DropObject(engine::Transform& wasteTray) {
  useType = EUseType::Disable;
  WasteTray* tray = wasteTray.Owner().GetComponent<WasteTray>();
  // If the collider that was hit has no WasteTray on its own object, the scene's tray is used.
  if (!tray) tray = WasteTray::instance.Get();
  engine::Transform* slot = tray ? tray->GetEmptySlotRandom() : nullptr;
  engine::Transform* held = holdingObject.Get();
  if (!slot || !held) {
    // A full tray takes nothing: the tweezers keep the object and look again.
    useType = EUseType::DropObject;
    return;
  }
  const engine::Ref<TweezersController> self(this);
  const engine::Ref<engine::Transform> slotRef(slot), heldRef(held);
  engine::SequenceHandle s = engine::NewSequence();
  // The tool goes to the slot first. The object may hang beside the tool's origin, so a second
  // move brings the object itself onto the slot.
  s.Append(engine::DoMove(transform, slot->Position(), MOVE_TIME).OnComplete(&TweezersController::Pulse));
  s.Append(engine::DoMove(*held, slot->Position(), MOVE_TIME));
  s.OnComplete([self, slotRef, heldRef] {
    if (!self || !slotRef || !heldRef) return;
    heldRef->SetParent(slotRef.Get());
    // With its collider off, the dropped object can no longer be hit by the rays that look for the
    // next one.
    if (engine::Collider* collider = heldRef->Owner().GetComponent<engine::Collider>()) collider->SetEnabled(false);
    PlayCue(AudioType::Pop);
    // Erased before the test for an empty list. With two objects the first drop leaves one entry
    // and the tool flies back for it; the second leaves none and reports the last removal, with no
    // flight back from here.
    Remove(*self->removableObjects, *heldRef);
    self->holdingObject.Reset();
    if (self->removableObjects->empty()) {
      self->onRemoveComplete.Raise();
      return;
    }
    engine::SequenceHandle back = engine::NewSequence();
    back.Append(engine::DoMove(self->transform, self->ReadySpot(), MOVE_TIME).OnComplete([self] {
      if (!self) return;
      // The removal mode opens again only at the ready spot, so nothing is gripped on the way back
      // from the tray.
      self->useType = self->removalMode;
      self->ShowDragHint();
    }));
    self->AppendJaws(back, READY_JAWS, true, true);
    self->Run(back);
  });
  Run(s);
}

void TweezersController::PlaceObjectGet() {
  engine::Transform* object = placementObject.Get();
  if (!object) return;
  // Read when the grip begins rather than at Init, so an object moved into the tray during the
  // flight is still met at its right place.
  const Vec3 at = object->Position();
  const engine::Ref<TweezersController> self(this);
  engine::SequenceHandle s = engine::NewSequence();
  AppendJaws(s, AngleOf(*object, 0.0f), false, false);
  s.Join(engine::DoMove(transform, at, MOVE_TIME));
  s.AppendCallback([self, held = engine::Ref<engine::Transform>(object)] {
    if (!self || !held) return;
    PlayCue(AudioType::Pop);
    held->SetParent(&self->transform);
    // Puts the object exactly at the tool's origin. PlaceObjectDrop relies on this: where the tool
    // goes, the object lies.
    held->SetLocalPosition(Vec3(0.0f));
  });
  // Carries the object to the ready spot's x while keeping the z it was picked up at.
  s.Append(engine::DoMove(transform, Vec3(Scene(PLACEMENT_READY_SPOT).x, SceneHeight(CARRY_HEIGHT), at.z), MOVE_TIME));
  s.OnComplete([self] {
    if (!self || self->hasCord) return;
    self->useType = EUseType::PlaceObjectDrop;
    self->ShowDragHint();
  });
  Run(s);
}

void TweezersController::PlaceObjectDrop() {
  engine::Transform* spot = currentPlacementPosition.Get();
  engine::Transform* object = placementObject.Get();
  if (!spot || !object) return;
  const Vec3 at = spot->Position();
  const engine::Ref<TweezersController> self(this);
  engine::SequenceHandle s = engine::NewSequence();
  // The jaws open one degree wider than the hold to let go: an object held at 10 is released at
  // 11.
  AppendJaws(s, AngleOf(*object, 0.0f) + 1.0f, false, false);
  s.Join(engine::DoMove(transform, at, MOVE_TIME));
  s.AppendCallback(
      [self, held = engine::Ref<engine::Transform>(object), spotRef = engine::Ref<engine::Transform>(spot)] {
        if (!self || !held || !spotRef) return;
        Pulse();
        PlayCue(AudioType::Pop);
        // The tool has reached the spot by now and the object with it, so only the parent and the
        // rotation remain to be taken over.
        held->SetParent(spotRef.Get());
        held->SetRotation(spotRef->Rotation());
        // A spot is taken once: it leaves the list of free spots for good.
        Remove(*self->placementPosition, *spotRef);
        self->currentPlacementPosition.Reset();
      });
  s.Append(engine::DoMove(transform, Across(at, SceneHeight(CARRY_HEIGHT)), MOVE_TIME));
  // Reported after the rise, so that the next fetch, which the stage starts from this event, sets
  // out from carrying height.
  s.OnComplete([self] {
    if (self) self->onPlacementComplete.Raise();
  });
  Run(s);
}

void TweezersController::HoldWorm() {
  engine::Transform* worm = placementObject.Get();
  if (!worm) return;
  holdingObject = *worm;
  const engine::Ref<TweezersController> self(this);
  engine::SequenceHandle s = engine::NewSequence();
  s.Append(engine::DoMove(transform, worm->Position(), MOVE_TIME));
  // The jaws join the approach, so they close while the tool is still moving to the worm.
  AppendJaws(s, AngleOf(*worm, WORM_ANGLE), true, true);
  s.OnComplete([self] {
    if (!self) return;
    // The grip has changed the tool's height and with it the plane the finger is projected onto.
    // Reading the point again keeps the first pull from jumping.
    self->PointerOnPlane(self->lastHitPoint);
    self->useType = EUseType::BigWormPullOut;
  });
  Run(s);
}

void TweezersController::DropWorm(engine::Transform& wasteTray) {
  useType = EUseType::Disable;
  WasteTray* tray = wasteTray.Owner().GetComponent<WasteTray>();
  if (!tray) tray = WasteTray::instance.Get();
  engine::Transform* slot = tray ? tray->GetEmptySlotRandom() : nullptr;
  engine::Transform* worm = placementObject.Get();
  if (!slot || !worm) {
    // Without a slot or a worm the drop mode is opened again, so the next held frame over the tray
    // tries once more.
    useType = EUseType::BigWormDrop;
    return;
  }
  const engine::Ref<TweezersController> self(this);
  const engine::Ref<engine::Transform> slotRef(slot), wormRef(worm);
  engine::SequenceHandle s = engine::NewSequence();
  // The worm turns to its drop pose while the tool carries it to the slot, then covers the
  // remaining distance by itself.
  s.Append(engine::DoLocalRotate(*worm, WORM_DROP_EULER, MOVE_TIME));
  s.Join(engine::DoMove(transform, slot->Position(), MOVE_TIME).OnComplete(&TweezersController::Pulse));
  s.Append(engine::DoMove(*worm, slot->Position(), MOVE_TIME));
  s.OnComplete([self, slotRef, wormRef] {
    if (!self || !slotRef || !wormRef) return;
    wormRef->SetParent(slotRef.Get());
    if (BigWormController* animation = wormRef->Owner().GetComponent<BigWormController>()) animation->StopAnimation();
    // Raised before the way back is started, so Run lets that flight replace a sequence a listener
    // may have begun on these tweezers.
    self->onPlacementComplete.Raise();
    engine::SequenceHandle back = engine::NewSequence();
    back.Append(engine::DoMove(self->transform, self->Scene(PLACEMENT_READY_SPOT), MOVE_TIME).OnComplete([self] {
      // The worm job ends by itself: from the ready spot the tool goes on home, which also clears
      // the spot list.
      if (self) self->GoToStart();
    }));
    self->AppendJaws(back, READY_JAWS, true, true);
    self->Run(back);
  });
  Run(s);
}

}  // namespace Orvanta::OperationTools

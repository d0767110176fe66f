/*
 * Moves the shaver with the finger and turns its trigger contacts into shaved hair. Init glides it
 * over the limit box, and the end of that glide sets `isActive`, without which neither touches nor
 * contacts count. A touch then runs through OnTouchDown, FollowFinger and OnTouchUp: the finger's
 * travel on a fixed plane gives the sideways movement, a probe of the skin gives the height.
 * Contacts go through TouchHair to the stage, which may send the shaver home from inside that very
 * call. Buzz, haptics and hair bits are side effects that StopFeedback ends together.
 */
#include "game/operations/cutting/ShaverController.h"

#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/level/LevelManager.h"
#include "game/operations/cutting/HairHandler.h"
#include "game/operations/cutting/Shave.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"

namespace Orvanta::OperationTools {

namespace {
const engine::Vec3 UP(0.0f, 1.0f, 0.0f);

// The handler decides when there is one, otherwise the renderer's switch. An object with neither
// counts as not shown and is never cut.
bool IsHairShown(const engine::SceneObject& hair) {
  if (const HairHandler* handler = hair.GetComponent<HairHandler>()) return handler->IsShown();
  const engine::MeshRenderer* renderer = hair.GetComponent<engine::MeshRenderer>();
  return renderer && renderer->Enabled();
}

void PlayBuzz(bool on) {
  AudioManager* audio = AudioManager::Instance.Get();
  if (!audio) return;
  if (on) {
    audio->PlayAudio(AudioType::ShaverBuzz, true);
  } else if (audio->IsAudioPlaying(AudioType::ShaverBuzz)) {
    audio->StopAudio(AudioType::ShaverBuzz);
  }
}
}  // namespace

void ShaverController::Awake() {
  myTransform = transform;
  myRigidbody = gameObject.GetComponent<engine::Rigidbody>();
  myCollider = gameObject.GetComponent<engine::Collider>();
  startPos = transform.Position();
  startRot = transform.Rotation();
  // The finger is read on this plane at tray height however high the shaver rides. That works
  // because only the difference between two points is used, never a point itself.
  plane = engine::Plane(UP, startPos);
  if (engine::Transform* marker = targetTransform.Get()) {
    targetMeshRenderer = marker->Owner().GetComponent<engine::Renderer>();
    SetMarkerShown(false);
  }
  // Kept off until the glide in has ended, so that flying over the patient makes no contacts.
  if (myCollider) myCollider->SetEnabled(false);
  LevelManager::OnLevelCompleteEvent.Add(this, &ShaverController::OnLevelComplete);
  if (ToolManager* manager = ToolManager::instance.Get()) {
    mainCamera = manager->mainCamera;
    manager->shaverController = this;
  }
}

void ShaverController::OnDestroy() {
  LevelManager::OnLevelCompleteEvent.Remove(this, &ShaverController::OnLevelComplete);
  DestroyParticle();
}

void ShaverController::OnDisable() {
  // Routines stop with the object; what they stood for must stop too.
  isWorking = false;
  isHapticStarted = false;
  // OnTouchDown, FollowFinger and TouchHair test these handles before starting a routine; emptied,
  // they let the next touch or cut start one again.
  _hapticCoroutine = {};
  shaveParticleDisable = {};
  PlayBuzz(false);
}

void ShaverController::Init(Shave& shave, engine::Transform& fruit, const engine::Renderer& limitMesh,
                            const std::string& particlePrefab) {
  if (myCollider) myCollider->SetEnabled(false);
  shaveComp = shave;
  fruitTransform = fruit;
  const engine::Bounds limits = limitMesh.WorldBounds();
  shaveTopLimit = limits.Max();
  shaveDownLimit = limits.Min();
  // Centred over the box in x and z, and above its top by the clearance. OnTouchUp returns to this
  // height.
  initPos = engine::Vec3(limits.center.x, shaveTopLimit.y + HOVER_CLEARANCE, limits.center.z);
  // GoTo kills only `moveSequence`; a lift still running would pull at the position during the
  // glide.
  shaveIdlePointTween.Kill();
  moveSequence = GoTo(
      initPos, engine::Euler(0.0f, 0.0f, 0.0f),
      [self = engine::Ref<ShaverController>(this)] {
        if (!self) return;
        self->isActive = true;
        if (self->myCollider) self->myCollider->SetEnabled(true);
        self->SetMarkerShown(true);
        // Until the first touch the player is shown where to drag.
        if (UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get()) hints->ShowDragTutorial();
      },
      GLIDE_TIME);

  // A repeated Init replaces the earlier particle object instead of adding another.
  DestroyParticle();
  engine::World& world = GetWorld();
  if (!particlePrefab.empty() && world.HasPrefab(particlePrefab)) {
    engine::Transform& at = particlePoint ? *particlePoint.Get() : transform;
    engine::SceneObject& particle = world.Instantiate(particlePrefab, at.Position(), at.Rotation(), &at.Owner());
    // Made as a child of the particle point, it is zeroed locally so that it sits exactly on that
    // point and rides along with it.
    particle.transform.SetLocalPosition(engine::Vec3(0.0f));
    particle.transform.SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    shaveParticle = particle;
    if (engine::ParticleSystem* system = particle.GetComponent<engine::ParticleSystem>()) {
      // The system has to stay quiet until ShowParticle plays it, even if its object is switched
      // off and on.
      system->playOnEnable = false;
      system->Stop(true);
    }
  }
  particleShown = false;
}

// Only the sequence kept in `moveSequence` is killed here, so the caller must store the returned
// one there, or the next move could not stop it.
engine::SequenceHandle ShaverController::GoTo(engine::Vec3 position, engine::Quat rotation, std::function<void()> then,
                                              float time) {
  moveSequence.Kill();
  return engine::NewSequence()
      .Append(engine::DoMove(transform, position, time))
      .Join(engine::DoRotateQuaternion(transform, rotation, time))
      .OnComplete(std::move(then));
}

void ShaverController::GoToStart() {
  StopFeedback();
  if (myCollider) myCollider->SetEnabled(false);
  isActive = false;
  isWorking = false;
  shaveIdlePointTween.Kill();
  // No callback: the shaver stays inactive on the tray until another Init.
  moveSequence = GoTo(startPos, startRot, {}, GLIDE_TIME);
  SetMarkerShown(false);
  DestroyParticle();
}

void ShaverController::Disable() {
  isActive = false;
  isWorking = false;
  StopFeedback();
  // It stays where it is; it must not go on shaving whatever it rests on.
  if (myCollider) myCollider->SetEnabled(false);
  SetMarkerShown(false);
}

void ShaverController::OnLevelComplete(int, const std::vector<LevelCompleteReward>&) { Disable(); }

void ShaverController::StopFeedback() {
  StopRoutine(_hapticCoroutine);
  _hapticCoroutine = {};
  isHapticStarted = false;
  PlayBuzz(false);
  HideParticle();
  // The bits are already stopped, so the delayed stop is cancelled too; left waiting, it could cut
  // off a later burst.
  StopRoutine(shaveParticleDisable);
  shaveParticleDisable = {};
}

void ShaverController::Update() {
  if (!isActive) return;
  const engine::Input& input = GetWorld().input;
  if (input.GetPointerDown()) {
    OnTouchDown();
  } else if (input.GetPointerUp()) {
    // The release of a touch that never started work is ignored, which keeps `onTouchEnded` paired
    // with an earlier `onTouchBegin`.
    if (isWorking) OnTouchUp();
  } else if (input.GetPointer()) {
    // A finger already down when the shaver arrived takes it from here.
    if (!isWorking) OnTouchDown();
    else FollowFinger();
  }
}

void ShaverController::OnTouchDown() {
  isWorking = true;
  if (myCollider) myCollider->SetEnabled(true);
  shaveIdlePointTween.Kill();
  SetMarkerShown(true);
  if (UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get()) hints->HideDragTutorial();
  if (engine::Vec3 point; FingerOnPlane(point)) moveTargetPosCur = point;
  // Equal points make the first step zero: a finger put down beside the shaver does not make it
  // jump there.
  moveTargetPosPrev = moveTargetPosCur;
  if (!_hapticCoroutine) StartHaptics();
  PlayBuzz(true);
  onTouchBegin.Raise();
}

void ShaverController::OnTouchUp() {
  isWorking = false;
  StopRoutine(_hapticCoroutine);
  _hapticCoroutine = {};
  isHapticStarted = false;
  PlayBuzz(false);
  SetMarkerShown(false);
  moveTargetPosCur.y = initPos.y;
  // OnTouchDown and FollowFinger both leave the two points equal, so x and z of this step are zero
  // and the shaver rises straight up.
  const engine::Vec3 step = moveTargetPosCur - moveTargetPosPrev;
  const engine::Vec3 at = transform.Position();
  shaveIdlePointTween = engine::DoMove(transform, engine::Vec3(at.x + step.x, initPos.y, at.z + step.z), LIFT_TIME);
  // Off as soon as the finger lifts, so that the rising shaver takes no more hair.
  if (myCollider) myCollider->SetEnabled(false);
  if (particleShown) HideParticle();
  onTouchEnded.Raise();
}

void ShaverController::FollowFinger() {
  if (!isHapticStarted && !_hapticCoroutine) StartHaptics();
  if (engine::Vec3 point; FingerOnPlane(point)) moveTargetPosCur = point;
  const engine::Vec3 at = transform.Position();
  // Off the patient it glides on at its height: dropping to the tray's plane would take it
  // through the patient's side and under the table's edge.
  moveTargetPosCur.y = at.y;
  // The probe starts above the shaver and looks down, so it finds the skin even when that now lies
  // higher than the shaver. The new height is the hit plus a small gap.
  if (engine::Physics::SphereCast(at + transform.Up() * PROBE_LIFT, PROBE_RADIUS, -UP, PROBE_LENGTH, fruitLayer, hit))
    moveTargetPosCur.y = hit.point.y + SKIN_GAP;
  const engine::Vec3 step = moveTargetPosCur - moveTargetPosPrev;
  // The shaver moves by the finger's travel, not to the finger: standing at x 1.0 with the finger
  // going from 0.30 to 0.35, it heads for 1.05.
  const engine::Vec3 target(at.x + step.x, moveTargetPosCur.y, at.z + step.z);
  transform.SetPosition(engine::MoveTowards(at, target, FOLLOW_SPEED * GetWorld().time.deltaTime));
  CheckLimits();
  // Travel beyond what the speed cap or the limits allowed is dropped here, so the shaver does not
  // catch up later and turns back as soon as the finger does.
  moveTargetPosPrev = moveTargetPosCur;
}

// On failure `point` is left untouched, and the callers keep their last target.
bool ShaverController::FingerOnPlane(engine::Vec3& point) const {
  const engine::Camera* camera = mainCamera.Get();
  if (!camera) camera = engine::Camera::Main(GetWorld());
  if (!camera) return false;
  const engine::Ray ray = camera->ScreenPointToRay(GetWorld().input.PointerPosition());
  float enter = 0.0f;
  if (!plane.Raycast(ray, enter)) return false;
  point = ray.GetPoint(enter);
  return true;
}

void ShaverController::CheckLimits() {
  engine::Vec3 p = transform.Position();
  // Only x and z are held inside the box; the height belongs to the skin probe.
  p.x = glm::clamp(p.x, shaveDownLimit.x, shaveTopLimit.x);
  p.z = glm::clamp(p.z, shaveDownLimit.z, shaveTopLimit.z);
  transform.SetPosition(p);
}

void ShaverController::OnTriggerEnter(engine::Collider& other) { TouchHair(other, true); }
// Staying and leaving can take hair as well, which covers a group entered while the shaver was not
// yet active.
void ShaverController::OnTriggerStay(engine::Collider& other) { TouchHair(other, false); }
void ShaverController::OnTriggerExit(engine::Collider& other) { TouchHair(other, false); }

void ShaverController::TouchHair(engine::Collider& other, bool entering) {
  if (!isActive) return;
  engine::SceneObject& hair = other.gameObject;
  if (!hair.CompareTag(HAIR_TAG)) return;
  // Every group the shaver takes is counted by the stage, whichever contact took it, so that the
  // stage always sees the last one go.
  const bool cutsNow = IsHairShown(hair);
  // A group already taken no longer reads as shown, so its further contacts are not reported
  // again.
  if (cutsNow) {
    if (Shave* shave = shaveComp.Get()) shave->CheckHairGroup(hair);
    else if (HairHandler* handler = hair.GetComponent<HairHandler>()) handler->Disable();
  }
  // Completing the stage calls GoToStart, which has cleared `isActive` and destroyed the
  // particles; going on would mark them as shown again.
  if (!isActive) return;  // that was the stage's last group
  // A fresh cut starts the bits or cancels their pending stop. Other contacts schedule that stop
  // once and do not push it back, so the bits run on only while new groups keep being entered.
  if (entering && cutsNow) {
    ShowParticle();
    StopRoutine(shaveParticleDisable);
    shaveParticleDisable = {};
  } else if (particleShown && !shaveParticleDisable) {
    ScheduleParticleHide();
  }
}

void ShaverController::ShowParticle() {
  // Cuts in quick succession share one running effect instead of restarting it.
  if (particleShown) return;
  particleShown = true;
  if (engine::SceneObject* particle = shaveParticle.Get())
    if (engine::ParticleSystem* system = particle->GetComponent<engine::ParticleSystem>()) system->Play();
}

void ShaverController::HideParticle() {
  if (!particleShown) return;
  particleShown = false;
  // The bits in the air fall on; no new ones come.
  if (engine::SceneObject* particle = shaveParticle.Get())
    if (engine::ParticleSystem* system = particle->GetComponent<engine::ParticleSystem>()) system->Stop();
}

void ShaverController::ScheduleParticleHide() { shaveParticleDisable = StartRoutine(ParticleHideRoutine()); }

engine::Routine ShaverController::ParticleHideRoutine() {
  co_await engine::WaitSeconds{PARTICLE_LINGER};
  HideParticle();
  // The handle is emptied by hand, because TouchHair schedules another stop only when it is empty.
  shaveParticleDisable = {};
}

void ShaverController::StartHaptics() { _hapticCoroutine = StartRoutine(HapticRoutine()); }

engine::Routine ShaverController::HapticRoutine() {
  // Waiting first means that a tap shorter than the interval gives no pulse. The loop has no end
  // of its own: StopRoutine or the object being disabled ends it.
  co_await engine::WaitSeconds{HAPTIC_INTERVAL};
  while (true) {
    isHapticStarted = true;
    HapticManager::MediumImpact();
    co_await engine::WaitSeconds{HAPTIC_INTERVAL};
  }
}

void ShaverController::SetMarkerShown(bool shown) {
  if (engine::Renderer* marker = targetMeshRenderer.Get()) marker->SetEnabled(shown);
}

void ShaverController::DestroyParticle() {
  // Reset together with the object, so that ShowParticle plays the next one instead of taking it
  // for running.
  particleShown = false;
  if (engine::SceneObject* particle = shaveParticle.Get()) GetWorld().Destroy(*particle);
  shaveParticle.Reset();
}

}  // namespace Orvanta::OperationTools

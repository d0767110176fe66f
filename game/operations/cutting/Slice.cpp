/*
 * Turns the scalpel's drag steps into blend shape weight on the patient's body, one cut after
 * another. OnInitialised selects the first cut, sends the scalpel there and, after PAUSE, lets
 * StartCutting subscribe to the tool's events. From then on OnDrag does the work: it opens the
 * shape, moves the blade and fades the guide, then hands over to InitNewSlice or Complete once the
 * cut counts as made. isStarted gates all of this, so steps that arrive between cuts change
 * nothing. The sound is shared between OnDrag, which starts it and arms _stopSound, and Update,
 * which ends it when the finger rests.
 */
#include "game/operations/cutting/Slice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/ScalpelController.h"
#include "game/tools/GuideLine.h"
#include "game/tools/ToolManager.h"
#include "game/ui/TutorialMenu.h"
#include "game/utils/TaviCoroutine.h"
#include "game/utils/TaviUtils.h"

namespace Orvanta {

namespace {
const engine::Vec2 GUIDE_DIRECTION(0.0f, -1.0f);
constexpr float GUIDE_SPEED = 1.0f;

// A missing point reads as the world origin. If both ends of a cut are missing its length is 0,
// and the first drag step opens it fully.
engine::Vec3 PositionOf(const engine::Ref<engine::Transform>& point) {
  const engine::Transform* t = point.Get();
  return t ? t->Position() : engine::Vec3(0.0f);
}

engine::Quat LocalRotationOf(const engine::Ref<engine::Transform>& point) {
  const engine::Transform* t = point.Get();
  return t ? t->LocalRotation() : engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
}
}  // namespace

Operation::SRules Slice::Rules() const {
  return {.kind = KIND,
          .progressFaceAnimations = {{EFaceAnimName::Fear, 0}, {EFaceAnimName::Scream, 0}, {EFaceAnimName::Angry, 0}},
          .releasesOwner = true};
}

void Slice::OnPrepared(Fruit& fruit) {
  skinnedMesh = fruit.fruitSkinnedMesh;
  ResetBlendShapes();
}

bool Slice::OnInitialised(Fruit& fruit) {
  skinnedMesh = fruit.fruitSkinnedMesh;
  ResetBlendShapes();
  if (sliceables.empty()) {
    engine::Log::Error("Slice: " + gameObject.name + " has no cuts");
    Complete();
    return false;
  }
  // A patient that plays the stage again starts again from its first cut.
  SelectSliceable(0);
  if (ToolManager* manager = ToolManager::instance.Get()) scalpel = manager->scalpelController;
  if (scalpel) BringScalpelTo(currentSliceable);
  else engine::Log::Error("Slice: there is no scalpel on the tray");
  AfterToolArrives(PAUSE, [this] { StartCutting(); });
  return true;
}

// Clears every shape on the mesh, not just those the cuts use. OnDrag reads a cut's progress back
// from the mesh, so a leftover weight would count as progress already made.
void Slice::ResetBlendShapes() {
  engine::SkinnedMeshRenderer* mesh = skinnedMesh.Get();
  if (!mesh) return;
  for (int i = 0; i < mesh->BlendShapeCount(); ++i) mesh->SetBlendShapeWeight(i, 0.0f);
}

// `index` must be within `sliceables`; it is not checked here. The record is copied, so replacing
// None with Z leaves the authored entry as it was.
void Slice::SelectSliceable(int index) {
  currentSliceableIndex = index;
  currentSliceable = sliceables[static_cast<size_t>(index)];
  if (currentSliceable.axis == EDragAxis::None) currentSliceable.axis = EDragAxis::Z;
  sliceGuideMesh.Reset();
  if (GuideLine* line = currentSliceable.guideLine.Get()) {
    line->Enable(GUIDE_DIRECTION, GUIDE_SPEED);
    sliceGuideMesh = line->GetMeshRenderer();
  }
  const engine::Vec3 start = PositionOf(currentSliceable.startPoint);
  const engine::Vec3 end = PositionOf(currentSliceable.endPoint);
  currentPoint = start;
  float length = 0.0f;
  if (currentSliceable.axis == EDragAxis::X) length = end.x - start.x;
  else if (currentSliceable.axis == EDragAxis::Z) length = end.z - start.z;
  // World distance along the axis that opens the shape by one point of weight. A cut 2 units long
  // at speedFactor 1 gives 2 / 100 / 1 = 0.02, so a step of 0.1 adds 5 points; at speedFactor 2
  // the unit is 0.01 and the same step adds 10.
  blendShapeDistanceUnit = std::abs(length) / FULL_WEIGHT / currentSliceable.speedFactor;
}

void Slice::BringScalpelTo(const Sliceable& cut) const {
  OperationTools::ScalpelController* tool = scalpel.Get();
  if (!tool) return;
  // Passed on even when empty, so a lift set for an earlier cut does not carry over to this one.
  tool->SetHoverLift(cut.hoverLift);
  tool->InitController(PositionOf(cut.startPoint), LocalRotationOf(cut.startPoint), cut.axis);
}

void Slice::StartCutting() {
  isStarted = true;
  ListenToScalpel();
  ShowHint(true);
}

// "HOLD & DRAG" while the stage waits for a stroke, on the first levels.
void Slice::ShowHint(bool shown) const {
  UI::TutorialMenu* hints = UI::TutorialMenu::instance.Get();
  if (!hints) return;
  if (shown) hints->ShowDragTutorial();
  else hints->HideDragTutorial();
}

void Slice::ListenToScalpel() {
  OperationTools::ScalpelController* tool = scalpel.Get();
  // StartCutting runs once per cut, but the subscriptions last from the first cut on; the Empty
  // check keeps the handlers from being registered again.
  if (!tool || !toolEvents.Empty()) return;
  toolEvents.Listen(*tool, tool->onDrag, this, &Slice::OnDrag);
  toolEvents.Listen(*tool, tool->onTouchBegan, this, &Slice::OnTouchBegan);
  toolEvents.Listen(*tool, tool->onTouchEnded, this, &Slice::OnTouchEnded);
}

void Slice::StopListeningToScalpel() { toolEvents.Clear(); }

void Slice::OnTouchBegan() {
  strokeCut = false;
  PlayProgressAnimations();
}

void Slice::OnTouchEnded() {
  StopCutSound();
  PlayStartAnimations();
  // strokeCut is cleared when a touch begins and set by the first step that opens the cut, so
  // false here means the whole stroke opened nothing. A release during the pause between cuts is
  // not counted as a miss.
  if (!isStarted || strokeCut) return;
  // A swipe quicker than the blade's descent, or one against the cut: say so, and show again how.
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::Miss, false);
  ShowHint(true);
}

void Slice::OnDrag(engine::Vec3 dragDistance) {
  if (!isStarted) return;
  engine::SkinnedMeshRenderer* mesh = skinnedMesh.Get();
  if (!mesh) return;
  const int shape = currentSliceable.blendShapeIndex;
  float weight = mesh->GetBlendShapeWeight(shape);
  float travel = 0.0f;
  // A Z step keeps its sign, so a negative one lowers the weight; an X step counts by its size
  // alone.
  if (currentSliceable.axis == EDragAxis::Z) travel = dragDistance.z;
  else if (currentSliceable.axis == EDragAxis::X) travel = std::abs(dragDistance.x);
  else return;  // a Y cut never opens
  // A cut with no length along its axis opens with the first step.
  weight += blendShapeDistanceUnit > 0.0f ? travel / blendShapeDistanceUnit : FULL_WEIGHT;
  if (!strokeCut) ShowHint(false);
  strokeCut = true;

  // Every step puts off the stop that a resting finger arms; a sound that has ended starts again at
  // the point matching the cut's progress.
  Helpers::TaviUtils::Stop(_audioStopper);
  _audioStopper = {};
  _stopSound = true;
  AudioManager* audio = AudioManager::Instance.Get();
  if (Fruit* fruit = owner.Get(); audio && fruit && !audio->IsAudioPlaying(fruit->AudioType))
    audio->PlayAudio(fruit->AudioType, false, weight / FULL_WEIGHT);
  // Update measures from here whether the finger has come to rest.
  _tempMousePosition = GetWorld().input.PointerPosition();

  const engine::Vec3 start = PositionOf(currentSliceable.startPoint);
  // The blade is placed by the cut's progress, not under the finger: at weight 45 it stands 45% of
  // the way from start to end.
  const engine::Vec3 point = engine::Lerp(start, PositionOf(currentSliceable.endPoint), weight / FULL_WEIGHT);
  currentPoint = point;
  if (OperationTools::ScalpelController* tool = scalpel.Get()) tool->SliceTo(point);

  // Weight 40 leaves the guide at opacity 0.6. At 95 the cut is still in progress with opacity
  // 0.05, while 96 or more snaps to 100 and hides the guide.
  float shown = std::min(weight, FULL_WEIGHT);
  float opacity = (FULL_WEIGHT - shown) / FULL_WEIGHT;
  const bool made = shown >= OPEN_WEIGHT;
  if (made) {
    shown = FULL_WEIGHT;
    opacity = 0.0f;
  }
  mesh->SetBlendShapeWeight(shape, shown);
  if (engine::MeshRenderer* guide = sliceGuideMesh.Get()) guide->GetMaterial().SetFloat(GuideLine::OPACITY, opacity);
  if (!made) return;
  if (currentSliceableIndex + 1 < static_cast<int>(sliceables.size())) {
    InitNewSlice();
  } else {
    engine::Log::Debug("currentSliceableIndex: " + std::to_string(currentSliceableIndex));
    Complete();
  }
}

void Slice::InitNewSlice() {
  // Cleared first, because the handlers stay subscribed through the pause and OnDrag must ignore
  // steps until StartCutting runs again.
  isStarted = false;
  StopCutSound();
  SelectSliceable(currentSliceableIndex + 1);
  if (OperationTools::ScalpelController* tool = scalpel.Get()) {
    // The callback reads currentSliceable when it runs, so the next cut has to be selected before
    // this call. It holds a Ref because the stage may be gone by then.
    tool->OnTouchEnded([self = engine::Ref<Slice>(this)] {
      if (self) self->BringScalpelTo(self->currentSliceable);
    });
  }
  AfterToolArrives(PAUSE, [this] { StartCutting(); });
}

void Slice::OnCompleted() {
  ShowHint(false);
  for (const Sliceable& sliceable : sliceables)
    if (GuideLine* line = sliceable.guideLine.Get()) line->Disable();
  StopCutSound();
  if (OperationTools::ScalpelController* tool = scalpel.Get()) tool->ResetController();
  StopListeningToScalpel();
}

void Slice::StopCutSound() {
  // The pending timer and the flag are cleared along with the sound, so neither can stop a sound
  // started later.
  Helpers::TaviUtils::Stop(_audioStopper);
  _audioStopper = {};
  _stopSound = false;
  AudioManager* audio = AudioManager::Instance.Get();
  if (Fruit* fruit = owner.Get(); audio && fruit) audio->StopAudio(fruit->AudioType);
}

void Slice::Start() {
  // The guide lines wait hidden until their cut comes.
  for (size_t i = 0; i < sliceables.size(); ++i) {
    if (isInitialized && static_cast<int>(i) <= currentSliceableIndex) continue;
    if (GuideLine* line = sliceables[i].guideLine.Get()) line->Disable();
  }
}

void Slice::Update() {
  Fruit* fruit = owner.Get();
  if (!fruit || !_stopSound) return;
  AudioManager* audio = AudioManager::Instance.Get();
  if (!audio) return;
  const float moved = glm::length(GetWorld().input.PointerPosition() - _tempMousePosition);
  // With the pointer 3 pixels from its last step the stop is armed; at 8 pixels the sound plays
  // on.
  if (moved > REST_PIXELS || !audio->IsAudioPlaying(fruit->AudioType)) return;
  _stopSound = false;
  // The stop goes through a zero-length timer whose handle is kept, so a drag step that comes
  // before it fires can still cancel it.
  _audioStopper = Helpers::CoroutineUtils::TaviCoroutine::Instance().Timer(
      std::chrono::duration<float>(0.0f), [self = engine::Ref<Slice>(this)] {
        if (!self) return;
        self->_audioStopper = {};
        Fruit* patient = self->owner.Get();
        AudioManager* player = AudioManager::Instance.Get();
        if (patient && player) player->StopAudio(patient->AudioType);
      });
}

void Slice::OnDisable() {
  Operation::OnDisable();
  // A stage that was never initialised has not taken the scalpel, so it must not reset a tool that
  // another stage may be using.
  if (!isInitialized) return;
  // Whether still in the first pause or already cutting, the scalpel must not go on working for a
  // hidden patient.
  StopCutSound();
  StopListeningToScalpel();
  if (OperationTools::ScalpelController* tool = scalpel.Get()) tool->ResetController();
  isStarted = false;
  ShowHint(false);
}

}  // namespace Orvanta

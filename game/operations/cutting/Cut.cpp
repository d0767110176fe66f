/*
 * Leads the scissors through the cut points in order, with cutIndex as the one record of progress.
 * AimAt sends the scissors to a point and pulses its piece; the scissors answer with onSnap, which
 * plays the patient's sound, and onCut, which drops the piece and either aims at the next point or
 * completes the stage. Completion and disabling both stop the pulse, send the scissors back and
 * unsubscribe.
 */
#include "game/operations/cutting/Cut.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/feedback/AudioManager.h"
#include "game/level/Fruit.h"
#include "game/operations/cutting/ScissorsController.h"
#include "game/tools/ToolManager.h"

namespace Orvanta {

Operation::SRules Cut::Rules() const {
  // The patient flinches at every snip.
  return {.kind = KIND,
          .progressFaceAnimations = {{EFaceAnimName::Fear, 0}, {EFaceAnimName::Pain, 0}, {EFaceAnimName::Scream, 0}}};
}

bool Cut::OnInitialised(Fruit&) {
  if (cutPoints.empty()) {
    engine::Log::Error("Cut: " + gameObject.name + " has no cut points");
    return false;
  }
  // cutIndex is not reset here, so a stage started again carries on at the first uncut point.
  if (cutIndex >= static_cast<int>(cutPoints.size())) return false;  // every point is already cut
  if (ToolManager* manager = ToolManager::instance.Get()) scissors = manager->scissorsController;
  if (!scissors) {
    engine::Log::Error("Cut: there are no scissors on the tray");
    return false;
  }
  // Subscribed before AimAt puts the scissors to work, so none of their events goes unheard.
  ListenToScissors(true);
  isStarted = true;
  AimAt(cutIndex);
  return true;
}

void Cut::AimAt(int index) {
  const engine::Transform* point = cutPoints[static_cast<size_t>(index)].Get();
  if (::ScissorsController* tool = scissors.Get()) {
    if (point) tool->Init(*point);
    else tool->Init(tool->CutTargetPosition());
  }
  PulsePiece(index);
}

void Cut::ListenToScissors(bool listen) {
  ::ScissorsController* tool = scissors.Get();
  if (!listen) toolEvents.Clear();
  if (!listen || !tool || !toolEvents.Empty()) return;
  toolEvents.Listen(*tool, tool->onSnap, this, &Cut::OnSnap);
  toolEvents.Listen(*tool, tool->onCut, this, &Cut::OnCut);
}

void Cut::OnSnap() {
  AudioManager* audio = AudioManager::Instance.Get();
  if (Fruit* fruit = owner.Get(); audio && fruit) audio->PlayAudio(fruit->AudioType, false);
}

void Cut::OnCut() {
  if (!isInitialized) return;
  PlayProgressAnimations();
  StopCutSound();
  // Drops the piece under the old index, before it advances. With three points the cuts handle 0,
  // 1 and 2, and the third raises cutIndex to 3, which completes the stage.
  DropPiece(cutIndex);
  ++cutIndex;
  if (cutIndex >= static_cast<int>(cutPoints.size())) {
    Complete();
    return;
  }
  AimAt(cutIndex);
}

void Cut::PulsePiece(int index) {
  // Killed before the scale is read below: the kill restores the old piece's size, so a swollen
  // size is never taken as the base.
  pulse.Kill();
  // The list of pieces may be shorter than the list of points; such a point is cut without a pulse
  // or a drop.
  if (index >= static_cast<int>(cutPieces.size())) return;
  engine::SceneObject* piece = cutPieces[static_cast<size_t>(index)].Get();
  if (!piece) return;
  const engine::Vec3 scale = piece->transform.LocalScale();
  pulse = engine::DoScale(piece->transform, scale * PULSE_SCALE, PULSE_TIME)
              .SetLoops(-1, engine::ELoopType::Yoyo)
              .SetLink(*this)
              .SetEase(engine::EEase::InOutSine)
              .OnKill([ref = engine::Ref<engine::SceneObject>(piece), scale] {
                if (engine::SceneObject* p = ref.Get()) p->transform.SetLocalScale(scale);
              });
}

void Cut::DropPiece(int index) {
  // Ends the swelling first, otherwise two tweens would write this piece's scale at once.
  pulse.Kill();
  if (index >= static_cast<int>(cutPieces.size())) return;
  engine::SceneObject* piece = cutPieces[static_cast<size_t>(index)].Get();
  if (!piece) return;
  engine::Transform& t = piece->transform;
  engine::DoMove(t, t.Position() - engine::Vec3(0.0f, PIECE_FALL, 0.0f), PIECE_FALL_TIME)
      .SetEase(engine::EEase::InQuad);
  engine::DoScale(t, engine::Vec3(0.0f), PIECE_FALL_TIME)
      .SetEase(engine::EEase::InQuad)
      .OnComplete([ref = engine::Ref<engine::SceneObject>(piece)] {
        if (engine::SceneObject* p = ref.Get()) p->SetActive(false);
      });
}

void Cut::StopCutSound() {
  AudioManager* audio = AudioManager::Instance.Get();
  if (Fruit* fruit = owner.Get(); audio && fruit) audio->StopAudio(fruit->AudioType);
}

void Cut::OnCompleted() {
  PlayEndFaceAnimation();
  PlayEndArmAnimation();
  pulse.Kill();
  if (::ScissorsController* tool = scissors.Get()) tool->GoToStart();
  ListenToScissors(false);
}

void Cut::OnDisable() {
  Operation::OnDisable();
  // A stage that is not being played must leave the scissors alone, since another stage may be
  // using them.
  if (!isInitialized) return;
  // The scissors must not go on cutting for a hidden patient.
  pulse.Kill();
  StopCutSound();
  ListenToScissors(false);
  if (::ScissorsController* tool = scissors.Get()) tool->GoToStart();
  isStarted = false;
}

}  // namespace Orvanta

/*
 * Turns a face request into animator parameters and switches the open-eye objects on and off.
 * Requests come straight through SetAnimation or from the events of the one patient being listened
 * to, whose subscriptions are added and removed as a set. The animator is looked up on enable and
 * again when a request finds none.
 */
#include "game/character/FaceExpressionHandler.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "game/level/Fruit.h"

namespace Orvanta {

namespace {

struct FaceParameters {
  const char* trigger;
  const char* number;
};

// Indexed by EFaceAnimName, Idle to HearthEye; None has no animation.
constexpr std::array<FaceParameters, 12> FACE_PARAMETERS = {{
    {"Idle", "IdleNumber"},
    {"Fear", "FearNumber"},
    {"Pain", "PainNumber"},
    {"Unconscious", "UnconsciousNumber"},
    {"Sleeping", "SleepingNumber"},
    {"Angry", "AngryNumber"},
    {"Reckless", "RecklessNumber"},
    {"Fever", "FeverNumber"},
    {"Tearful", "TearfulNumber"},
    {"Scream", "ScreamNumber"},
    {"Relaxed", "RelaxedNumber"},
    {"HearthEye", "HearthEyeNumber"},
}};

constexpr const char* CHANGE_STATE = "ChangeState";

}  // namespace

// With Fear still pending when Pain is asked for, Fear's trigger is reset, then PainNumber and
// Pain are set, leaving Pain the only animation trigger pending.
void FaceExpressionHandler::SetAnimation(SFaceAnim faceAnim) {
  engine::Animator* animator = faceAnimator.Get();
  if (!animator) {
    faceAnimator = gameObject.GetComponent<engine::Animator>();
    return;
  }
  animator->SetTrigger(CHANGE_STATE);
  const int index = static_cast<int>(faceAnim.animName);
  // The name indexes the table directly, so a value outside 0 to 11 must stop here.
  if (index < 0 || index >= static_cast<int>(FACE_PARAMETERS.size())) {
    engine::Log::Error("This animation does not exist yet!!! Animation Name: " + ToString(faceAnim.animName));
    return;
  }
  const FaceParameters& parameters = FACE_PARAMETERS[static_cast<size_t>(index)];
  // The trigger of an animation asked for earlier and not played yet (in this frame, or while the
  // animator was off) would compete, and the animator fires the transition declared first: the
  // newest request wins instead.
  for (const FaceParameters& other : FACE_PARAMETERS)
    if (&other != &parameters && animator->GetTrigger(other.trigger)) animator->ResetTrigger(other.trigger);
  // The variant goes in before the trigger, so that it is already in place when the transition
  // fires.
  animator->SetFloat(parameters.number, faceAnim.animNumber);
  animator->SetTrigger(parameters.trigger);
}

void FaceExpressionHandler::CloseEyes() {
  if (engine::SceneObject* eye = leftEye.Get()) eye->SetActive(false);
  if (engine::SceneObject* eye = rightEye.Get()) eye->SetActive(false);
}

void FaceExpressionHandler::OpenEyes() {
  if (engine::SceneObject* eye = leftEye.Get()) eye->SetActive(true);
  if (engine::SceneObject* eye = rightEye.Get()) eye->SetActive(true);
}

void FaceExpressionHandler::ListenTo(Fruit& patient) {
  // Dropping the old subscriptions first keeps the handler on one patient at a time, and stops a
  // second call with the same patient from subscribing twice.
  StopListening();
  patient.onSetFaceAnimation.Add(this, &FaceExpressionHandler::SetAnimation);
  patient.onOpenEyes.Add(this, &FaceExpressionHandler::OpenEyes);
  patient.onCloseEyes.Add(this, &FaceExpressionHandler::CloseEyes);
  listenedPatient = patient;
}

// Must mirror the three Adds in ListenTo. Does nothing when no patient is held, so it can be
// called before the first ListenTo and again on destruction.
void FaceExpressionHandler::StopListening() {
  Fruit* patient = listenedPatient.Get();
  if (!patient) return;
  patient->onSetFaceAnimation.Remove(this, &FaceExpressionHandler::SetAnimation);
  patient->onOpenEyes.Remove(this, &FaceExpressionHandler::OpenEyes);
  patient->onCloseEyes.Remove(this, &FaceExpressionHandler::CloseEyes);
  listenedPatient.Reset();
}

// Looked up at each enable, so an animator swapped while the component was off is picked up.
void FaceExpressionHandler::OnEnable() { faceAnimator = gameObject.GetComponent<engine::Animator>(); }

void FaceExpressionHandler::Start() {
  if (playOnStart) SetAnimation(defaultAnim);
}

void FaceExpressionHandler::OnDestroy() { StopListening(); }

}  // namespace Orvanta

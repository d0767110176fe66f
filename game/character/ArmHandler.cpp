#include "game/character/ArmHandler.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "game/level/Fruit.h"

namespace Orvanta {

namespace {
constexpr std::array<EArmAnimName, 3> ARM_ANIMATIONS = {EArmAnimName::Idle, EArmAnimName::Dance, EArmAnimName::Fear};
}  // namespace

void ArmHandler::SetAnimation(SArmAnim armAnim) {
  currentArmAnim = armAnim;
  Play(leftArmAnimator.Get(), armAnim.leftArmAnimName, armAnim.leftArmAnimNumber);
  Play(rightArmAnimator.Get(), armAnim.rightArmAnimName, armAnim.RightArmAnimNumber);
}

void ArmHandler::Play(engine::Animator* animator, EArmAnimName name, int number) {
  if (!animator) return;
  const std::string trigger = ToString(name);
  if (std::find(ARM_ANIMATIONS.begin(), ARM_ANIMATIONS.end(), name) == ARM_ANIMATIONS.end()) {
    // Outside the enumeration the name is a bare number, which no arm animator declares.
    engine::Log::Error("This animation does not exist yet!!! Animation Name: " + trigger);
    return;
  }
  // As on the face: a trigger asked for earlier and not played yet gives way to the newest one.
  for (const EArmAnimName other : ARM_ANIMATIONS) {
    const std::string otherTrigger = ToString(other);
    if (other != name && animator->GetTrigger(otherTrigger)) animator->ResetTrigger(otherTrigger);
  }
  animator->SetFloat(trigger + "Number", static_cast<float>(number));
  animator->SetTrigger(trigger);
}

void ArmHandler::ListenTo(Fruit& patient) {
  StopListening();
  patient.onSetArmAnimation.Add(this, &ArmHandler::SetAnimation);
  listenedPatient = patient;
}

void ArmHandler::StopListening() {
  Fruit* patient = listenedPatient.Get();
  if (!patient) return;
  patient->onSetArmAnimation.Remove(this, &ArmHandler::SetAnimation);
  listenedPatient.Reset();
}

void ArmHandler::Start() {
  if (playOnStart) SetAnimation(defaultAnim);
}

void ArmHandler::OnDestroy() { StopListening(); }

}  // namespace Orvanta

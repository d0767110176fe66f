#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/vocabulary/SArmAnim.h"

namespace Orvanta {

class Fruit;

// Drives the two arm animators. Each arm gets its variant ("<Name>Number", a float) and then its
// trigger ("<Name>", one of "Idle", "Dance" and "Fear"); as on the face, the newest request plays.
class ArmHandler : public engine::Component {
 public:
  engine::Ref<engine::Animator> leftArmAnimator;
  engine::Ref<engine::Animator> rightArmAnimator;
  bool playOnStart = false;  // play defaultAnim on the first frame
  SArmAnim defaultAnim;

  // An arm without an animator is left out.
  void SetAnimation(SArmAnim armAnim);
  const SArmAnim& GetCurrentArmAnim() const { return currentArmAnim; }

  // Takes the patient's arm requests (SetArmAnimation) from now on, in place of any earlier patient's.
  void ListenTo(Fruit& patient);

  void Start() override;
  void OnDestroy() override;

 private:
  static void Play(engine::Animator* animator, EArmAnimName name, int number);
  void StopListening();

  SArmAnim currentArmAnim;  // the last animation set
  engine::Ref<Fruit> listenedPatient;
};

}  // namespace Orvanta

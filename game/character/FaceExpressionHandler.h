#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/vocabulary/SFaceAnim.h"

namespace Orvanta {

class Fruit;

// Drives the face animator on its own object: eyes, brows and expressions chosen by name and
// variant. Every animation first sets the common trigger "ChangeState", then the animation's
// variant ("<Name>Number", a float) and last its trigger ("<Name>"). The trigger of an earlier
// animation that has not played yet is reset on the way, so that the newest request plays.
class FaceExpressionHandler : public engine::Component {
 public:
  bool playOnStart = false;  // play defaultAnim on the first frame
  SFaceAnim defaultAnim;
  engine::Ref<engine::SceneObject> leftEye;  // the open eyes
  engine::Ref<engine::SceneObject> rightEye;

  // Without an animator yet, looks it up on this object and drops the request.
  void SetAnimation(SFaceAnim faceAnim);
  void CloseEyes();
  void OpenEyes();

  // Takes the patient's face requests (SetFaceAnimation, opening and closing the eyes) from now
  // on, in place of any earlier patient's. Connect it when the patient is built, before it is
  // first shown: showing a patient with glasses closes its eyes.
  void ListenTo(Fruit& patient);

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void StopListening();

  engine::Ref<engine::Animator> faceAnimator;
  SFaceAnim currentFaceAnim;  // kept for the record; no animation updates it
  engine::Ref<Fruit> listenedPatient;
};

}  // namespace Orvanta

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/vocabulary/SArmAnim.h"
#include "game/vocabulary/SFaceAnim.h"

// Stands in for the patient's face and arm handlers: remembers what it was asked to play.
class FaceProbe : public engine::Component {
 public:
  std::vector<Orvanta::SFaceAnim> faces;
  std::vector<Orvanta::SArmAnim> arms;
  int eyesOpened = 0;
  int eyesClosed = 0;
  bool eyesOpen = true;

  void SetAnimation(Orvanta::SFaceAnim anim) { faces.push_back(anim); }
  void SetArmAnimation(Orvanta::SArmAnim anim) { arms.push_back(anim); }
  void OpenEyes() {
    ++eyesOpened;
    eyesOpen = true;
  }
  void CloseEyes() {
    ++eyesClosed;
    eyesOpen = false;
  }
};

#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/tools/ToolController.h"

namespace Orvanta {

// The stitching stage's needle. It rests beside the tool tray like the other tools, glides in over
// the wound when the stage begins, rides the finger's point on the patient once it has arrived,
// dips through the skin at each stitch and glides back when the stage is done. Its tip is its
// origin; the thread leaves it at `eye`.
class StitchNeedle : public OperationTools::ToolController {
 public:
  // The tip is held this far in front of the skin toward the camera, under the finger as the
  // player sees it, so that the curve never sinks into a rounded patient.
  static constexpr float HOVER = 0.06f;
  static constexpr float DIP_DEPTH = 0.025f;
  static constexpr float DIP_TIME = 0.2f;

  static inline engine::Ref<StitchNeedle> instance;  // the scene's one

  engine::Ref<engine::Transform> eye;    // where the thread leaves the needle
  engine::Ref<engine::Transform> model;  // what the dip moves
  // Its working pose seen from the tool camera: it keeps showing the camera its curve.
  engine::Quat workRotation{1.0f, 0.0f, 0.0f, 0.0f};

  // Glides in to hold its tip over `point` (world), in its working pose.
  void Bring(engine::Vec3 point);
  // Once arrived, the tip goes to `point` at once: the needle stays under the finger.
  void Follow(engine::Vec3 point);
  void Dip();
  void Return();

  // Brought in and not yet sent back (gliding in included).
  bool IsOut() const { return isOut; }
  engine::Vec3 TipPosition() const { return myTransform.Position(); }
  engine::Vec3 EyePosition() const;
  // Where the tip goes to be over `point` on the patient.
  engine::Vec3 HeldAt(engine::Vec3 point) const;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Quat WorkPose() const;

  bool isOut = false;
  engine::TweenHandle turn;
  engine::TweenHandle dip;
};

}  // namespace Orvanta

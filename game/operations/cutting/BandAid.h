#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/level/Operation.h"
#include "game/vocabulary/EDragAxis.h"

namespace engine {
class Transform;
}

namespace Orvanta {

class BandAidController;
class StitchController;
namespace UI {
class SwipeTutorial;
}

// The band-aid stage: the patient's own band-aid drops onto its closed wound and the finger
// smooths it on with strokes along the stage's axis, from the start point towards the end point,
// read by the scene's StitchController. A stroke as long as the span presses it 2.5 of its 3.14
// units on; past 90 % it is stuck and the stage is complete.
class BandAid : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::BandAid;
  static constexpr float MOVES_PER_SPAN = 2.5f;  // motion units for a stroke the span's length
  static constexpr float START_PAUSE = 1.0f;     // the band-aid's drop: strokes count after it

  engine::Ref<BandAidController> bandAidController;
  engine::Ref<engine::Transform> startPoint;  // where the strokes begin
  engine::Ref<engine::Transform> endPoint;
  EDragAxis axis = EDragAxis::Z;
  int woundBlendShapeIndex = 0;                  // the wound under it, shown closed; -1 none
  engine::Ref<UI::SwipeTutorial> swipeTutorial;  // optional: the hand that shows the stroke

  // Handlers of the stitch controller's events.
  void OnTouchBegin();
  void OnTouchEnded();
  void OnDrag(engine::Vec3 dragDistance);

  float AnimTimePerMove() const { return animTimePerMove; }
  StitchController* GetStitchController() const { return stitchController.Get(); }
  // Along the axis, from the start point towards the end point: +1 or -1 (0 when they meet).
  float StrokeDirection() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  SRules Rules() const override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  float Span() const;  // the end point minus the start point along the axis
  void BeginStrokes();
  void HookController(bool on);

  engine::Ref<StitchController> stitchController;
  float animTimePerMove = 0.0f;
  bool wantsStrokes = false;
  bool hooked = false;
};

}  // namespace Orvanta

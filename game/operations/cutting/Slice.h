#pragma once
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/level/Operation.h"
#include "game/vocabulary/EDragAxis.h"

namespace engine {
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace Orvanta {

class GuideLine;
namespace OperationTools {
class ScalpelController;
}

// The scalpel stage. Each cut is a blend shape of the patient's body that opens from 0 to 100 as
// the finger drags the blade from the cut's start to its end; the cuts are made one after the other
// and the stage is complete when the last one is open. The cutting sound (the patient's AudioType)
// plays while the blade moves and stops when the finger rests or the blade leaves the skin.
class Slice : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Slice;
  static constexpr float OPEN_WEIGHT = 96.0f;  // a cut this far open counts as made and snaps to 100
  static constexpr float FULL_WEIGHT = 100.0f;
  static constexpr float PAUSE = 1.0f;        // seconds before a cut takes steps: the scalpel's glide in
  static constexpr float REST_PIXELS = 5.0f;  // a finger within this of its last step is resting

  struct Sliceable {
    int blendShapeIndex = 0;
    engine::Ref<engine::Transform> startPoint;  // its local rotation is given to the scalpel
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<GuideLine> guideLine;
    float speedFactor = 1.0f;          // how many times faster than the finger the cut opens
    EDragAxis axis = EDragAxis::None;  // None is taken as Z; a Y cut cannot be made
    // From a point of the cut to where the blade waits above the skin; none: the scalpel's own
    // hover height.
    std::optional<engine::Vec3> hoverLift;
  };

  // Authored: the cuts in the order they are made. At least one.
  std::vector<Sliceable> sliceables;

  // Handlers of the scalpel's events.
  void OnTouchBegan();
  void OnTouchEnded();
  void OnDrag(engine::Vec3 dragDistance);

  void InitNewSlice();

  int CurrentSliceableIndex() const { return currentSliceableIndex; }
  const Sliceable& CurrentSliceable() const { return currentSliceable; }
  engine::Vec3 CurrentPoint() const { return currentPoint; }
  float BlendShapeDistanceUnit() const { return blendShapeDistanceUnit; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

  engine::Ref<engine::SkinnedMeshRenderer> skinnedMesh;
  engine::Ref<OperationTools::ScalpelController> scalpel;
  engine::Vec3 currentPoint{0.0f};
  float blendShapeDistanceUnit = 0.0f;
  engine::Ref<engine::MeshRenderer> sliceGuideMesh;
  Sliceable currentSliceable;
  int currentSliceableIndex = 0;
  engine::RoutineHandle _audioStopper;
  engine::Vec2 _tempMousePosition{0.0f};
  bool _stopSound = false;

 private:
  // Makes cut `index` the one in progress: its record, guide line, start point and distance unit.
  void SelectSliceable(int index);
  void ResetBlendShapes();
  // Once the scalpel hovers over the cut: drag steps open it.
  void StartCutting();
  void ListenToScalpel();
  void StopListeningToScalpel();
  void StopCutSound();
  void ShowHint(bool shown) const;
  void BringScalpelTo(const Sliceable& cut) const;

  engine::Subscriptions toolEvents;  // its handlers on the tool's events while it plays
  bool strokeCut = false;            // the touch in progress has opened the cut some
};

}  // namespace Orvanta

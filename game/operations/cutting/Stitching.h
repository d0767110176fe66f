#pragma once
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/Operation.h"
#include "game/vocabulary/EDragAxis.h"

namespace engine {
class MeshRenderer;
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace Orvanta {

class StitchController;
class StitchNeedle;
namespace UI {
class SwipeTutorial;
}

// The stitching stage: closes the patient's wounds one after the other. Each wound is a blend
// shape of the patient's body, open at 100 and closed at 0; the finger strokes along the wound's
// axis from its end towards its start (read by the scene's StitchController), every step closes
// the wound a little and draws its thread further. A wound at 4 or less snaps shut; when the last
// one is closed the stage is complete.
//
// The stitches of a wound sit at its thread path's points: each is made when the closing passes
// it, with the "Stitch" cue and a dip of the scene's needle, which glides in with the stage, rides
// the finger on the patient and trails the running thread. Stitches whose wound a later stage
// opens again are hidden, so that they never lie over the open cut.
class Stitching : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Stitch;
  static constexpr float OPEN_WEIGHT = 100.0f;
  static constexpr float CLOSED_WEIGHT = 4.0f;  // a wound this far closed snaps shut
  static constexpr float THREAD_FADE_TIME = 2.0f;
  static constexpr float KNOT_TIME = 0.15f;  // a stitch being pulled through

  struct Stitch {
    int blendShapeIndex = 0;                    // on the patient's body: 100 open, 0 closed
    engine::Ref<engine::Transform> startPoint;  // the hand hint ends here
    engine::Ref<engine::Transform> endPoint;    // the hand hint starts here
    // The wound's stitches: blend shape 0 is the thread's progress, material float "_Opacity" fades it in.
    engine::Ref<engine::SkinnedMeshRenderer> stitchSkinnedMesh;
    engine::Ref<UI::SwipeTutorial> swipeTutorial;  // the hand hint shown along this wound
    float speedFactor = 1.0f;                      // how many times faster than the finger the wound closes
    EDragAxis axis = EDragAxis::None;              // None is taken as Z
    bool isZeroClose = false;                      // thread runs 100 -> 0 instead of 0 -> 100
    // The running thread drawn as the finger moves: a tube through `threadPath` (points in
    // threadLine's own space, from where the closing begins to where it ends), up to the progress.
    engine::Ref<engine::MeshRenderer> threadLine;
    std::vector<engine::Vec3> threadPath;
    // The stitches one by one, one per thread path point and in its order, each growing by its
    // blend shape 0 when it is made. With knots the wound shows them in place of its thread.
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> knots;
  };

  // Where along the wound, 0 at its end to 1 at its start, the stitches of `stitch` are made: one
  // at each thread path point, or one at its closing when it has no path.
  static std::vector<float> StitchPlaces(const Stitch& stitch);

  // Builds the running thread's mesh through the given points (at least two).
  using ThreadMeshBuilder = std::function<engine::Mesh(std::span<const engine::Vec3> points)>;

  std::vector<Stitch> stitches;         // in the order they are closed; at least one
  ThreadMeshBuilder threadMeshBuilder;  // unset: no running thread is drawn

  // Handlers of the stitch controller's events.
  void OnTouchBegin();
  void OnTouchEnded();
  void OnDrag(engine::Vec3 dragDistance);

  void InitNewStitch();

  int CurrentStitchIndex() const { return currentStitchIndex; }
  const Stitch& CurrentStitch() const { return currentStitch; }
  float BlendShapeDistanceUnit() const { return blendShapeDistanceUnit; }
  StitchController* GetStitchController() const { return stitchController.Get(); }
  // The finished part of the wound in progress, 0..1, as its thread shows it.
  float ThreadProgress() const;
  int StitchesMade() const { return stitchesMade; }
  StitchNeedle* GetNeedle() const { return needle.Get(); }

  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void TakeStitch(int index);
  void ShowThread();
  void OnThreadShown();
  void OpenWounds(engine::SkinnedMeshRenderer& body) const;
  float FinishedThreadWeight() const { return currentStitch.isZeroClose ? 0.0f : OPEN_WEIGHT; }
  void MakeStitchesUpTo(float progress);
  void ShowKnot(int index);
  static void HideStitches(const Stitch& stitch);
  void FollowFinger();
  void HideReopenedStitches();
  // The running thread along the closed part of the wound, on to the needle while it sews here.
  void DrawThreadLine(bool toNeedle);
  void HookController(bool enabledNow);

  engine::Ref<engine::SkinnedMeshRenderer> fruitSkinnedMesh;
  engine::Ref<engine::SkinnedMeshRenderer> stitchMesh;
  engine::Ref<StitchController> stitchController;
  engine::Ref<StitchNeedle> needle;
  float blendShapeDistanceUnit = 0.0f;
  Stitch currentStitch;
  int currentStitchIndex = 0;
  float strokeDirection = 0.0f;  // along the axis, from the end point towards the start point

  engine::TweenHandle threadFade;
  bool wantsTouches = false;  // the touch reactions are on from the first thread shown to completion
  bool wantsDrags = false;    // drag steps are taken only while a wound can close
  bool hookedTouches = false;
  bool hookedDrags = false;
  std::vector<engine::Vec3> threadLinePoints;  // what the running thread was last built through
  std::vector<float> stitchPlaces;             // of the wound in progress
  int stitchesMade = 0;                        // of the wound in progress
};

}  // namespace Orvanta

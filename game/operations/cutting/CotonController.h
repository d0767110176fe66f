#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "game/vocabulary/Constants.h"
#include "game/vocabulary/EDragAxis.h"

namespace engine {
class Camera;
class Rigidbody;
class SpherePainter;
}  // namespace engine

namespace Orvanta {
class StitchController;
}

namespace Orvanta::OperationTools {

// The cotton swab. Brought in, it is active at once: while the finger is held it chases the point
// under the finger (FINGER_OFFSET further along +Z, so the finger does not hide it) on the
// horizontal plane through itself, riding SURFACE_LIFT above the skin it finds below and turning
// to press into it, at most MOVEMENT_SPEED per second; its brush wipes what it touches. On a lift
// it takes one step toward the point above the finger at its hover height and stands as it came.
class CotonController : public engine::Component {
 public:
  static constexpr float CAST_RISE = 2.0f;
  static constexpr float CAST_LENGTH =
      2.6f;  // from CAST_RISE above down to just below the cotton: a short sweep stays cheap
  static constexpr float SURFACE_LIFT = 0.06f;
  static constexpr float TURN_RATE = 10.0f;  // of the way to pressing into the skin, per second
  static constexpr float ARRIVAL_TIME = 0.5f;
  static constexpr float RETURN_TIME = 1.0f;

  engine::Event<> onMove;  // every held frame while active
  engine::Event<> onTouchBegin;
  engine::Event<> onTouchEnded;

  engine::Vec3 fingerOffset{0.0f, 0.0f, 0.3f};
  float movementSpeed = 5.0f;
  int fruitLayer = 1 << Constants::FRUIT_LAYER;
  engine::Ref<engine::SpherePainter> brush;  // on while the cotton touches the skin under a held finger

  // Brings the cotton to `workPosition` (its hover height from then on); its model's first child is
  // turned so that the stick points away from the skin, or kept as built for an X axis.
  void Init(EDragAxis normalsAxis, engine::Vec3 workPosition);
  engine::SequenceHandle GoTo(engine::Vec3 position, std::function<void()> callback, float time);
  void GoToStart();

  bool IsActive() const { return isActive; }
  bool IsTouchingSkin() const { return touchingSkin; }
  engine::Vec3 MoveTargetPos() const { return moveTargetPos; }
  float HoverHeight() const { return hoverHeight; }
  engine::Vec3 StartPosition() const { return startPos; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Held(float dt);
  void Lifted(float dt);
  void StepToward(engine::Vec3 target, float dt);
  void SetBrush(bool on);
  void SetWorking(bool working);
  bool IsPointerOverUi();

  engine::Transform& myTransform{transform};
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<StitchController> _stitchController;
  engine::Vec3 startPos{0.0f};
  engine::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quat restRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 moveTargetPos{0.0f};
  float hoverHeight = 1.3f;
  EDragAxis axisForNormals = EDragAxis::Z;
  engine::SequenceHandle moveSequence;
  bool isActive = false;
  bool touchingSkin = false;
  bool touchOnUi = false;
};

}  // namespace Orvanta::OperationTools

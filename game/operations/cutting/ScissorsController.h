#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// The scissors. Init with a point to cut: they fly from wherever they are to their working spot
// beside the point (1 second), facing the camera with their blades toward it, open their blades
// (0.5 seconds), and while the finger is held
// they follow it on the horizontal plane through them, at most 5 units a second, keeping their
// height. Once they come within SNAP_DISTANCE of the point, measured level with them, they snap
// onto it and close their blades (0.8 seconds, two haptic pulses); `onCut` is raised as the blades
// meet. Touches while they fly, open or cut do nothing.
//
// Build the tool's object inactive with `left` and `right` set and place it on the tray before
// showing it: the tray pose is read when the component wakes.
class ScissorsController : public engine::Component {
 public:
  static constexpr float MOVEMENT_SPEED = 5.0f;  // world units per second
  static constexpr float SNAP_DISTANCE = 0.2f;   // level with the scissors
  static constexpr float FLY_TIME = 1.0f;
  static constexpr float OPEN_TIME = 0.5f;
  static constexpr float CUT_TIME = 0.8f;
  static constexpr float RETURN_TIME = 1.0f;
  static constexpr float FIRST_PULSE = 0.2f, SECOND_PULSE = 0.6f;  // seconds into the cut
  // The blades turn about their local y axis; both at CLOSED_ANGLE the scissors are shut.
  static constexpr float LEFT_OPEN_ANGLE = 55.0f;
  static constexpr float RIGHT_OPEN_ANGLE = 15.0f;
  static constexpr float CLOSED_ANGLE = 35.0f;
  // Where they open, from the point to cut: to its right (the tray's side) and a little nearer the
  // camera, level with it, so that the finger draws them sideways onto it.
  static inline const engine::Vec3 WORKING_OFFSET{0.32f, 0.0f, -0.12f};
  // Their working pose: blades pointing left (-x), the plane they close in facing the table's
  // cameras, which look down on the patient from the front.
  static engine::Quat WorkingRotation();

  engine::Event<> onSnap;  // the scissors caught the point and start to close
  engine::Event<> onCut;   // the blades have closed on it
  engine::Ref<engine::Transform> left;
  engine::Ref<engine::Transform> right;
  float movementSpeed = MOVEMENT_SPEED;

  void Init(const engine::Transform& cutTarget);
  void Init(engine::Vec3 cutTargetPos);
  // To the working spot, then the blades open and the scissors follow the finger.
  void Open();
  engine::SequenceHandle GoTo(engine::Vec3 position, std::function<void()> then, float time);
  // Back to the tray; the blades stay as they are.
  void GoToStart();

  bool IsReadyToCut() const { return isReadyToCut; }
  engine::Vec3 CutTargetPosition() const { return cutTargetPosition; }
  engine::Vec3 MoveTargetPos() const { return moveTargetPos; }
  engine::Vec3 StartPos() const { return startPos; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void OpenBlades();
  void Cut();
  void TurnBlades(float leftAngle, float rightAngle, float time, std::function<void()> then);
  void StopMoves();

  engine::Vec3 startPos{0.0f};
  engine::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool isReadyToCut = false;
  engine::Vec3 moveTargetPos{0.0f};
  engine::Ref<engine::Camera> mainCamera;
  engine::Vec3 cutTargetPosition{0.0f};
  engine::SequenceHandle move;
  engine::TweenHandle leftTurn;
  engine::TweenHandle rightTurn;
};

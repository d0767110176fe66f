#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/TweenHandle.h"
#include "game/vocabulary/Constants.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class Camera;
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace Orvanta {
class StitchController;
class Vacuum;
}  // namespace Orvanta

namespace Orvanta::OperationTools {

// The vacuum. It flies in to hover in front of the patient; a touch puts the nozzle on the skin
// seen under the finger (a little above it on the screen, so the finger does not hide it) and the
// nozzle then follows the finger over the skin, just off it, waiting where it was while the finger
// is off the patient; a lift backs it off toward the camera. Every object tagged VACUUM_TAG that enters its
// trigger is caught once and handed to the stage, with the tube it travels in.
//
// The tool carries a kinematic rigid body and a trigger collider round the nozzle on its own object.
class VacuumController : public engine::Component {
 public:
  static constexpr const char* VACUUM_TAG = "VacuumObject";
  static constexpr float TOUCH_CLEARANCE = 0.1f;   // off the skin where a touch sends the nozzle
  static constexpr float STEER_CLEARANCE = 0.04f;  // off the skin while it is steered
  static constexpr float LIFT_DISTANCE = 0.25f;    // backed off the skin when the finger lifts
  static constexpr float RAY_LENGTH = 1000.0f;
  static constexpr float FLY_IN_TIME = 1.0f;
  static constexpr float RETURN_TIME = 1.0f;
  static constexpr float DESCENT_TIME = 0.5f;
  static constexpr float LIFT_TIME = 0.5f;

  engine::Event<> onTouchBegin;
  engine::Event<> onTouchEnded;

  engine::Ref<engine::Transform> colliderTransform;
  std::vector<engine::Ref<engine::Transform>> path;  // the tube, from the nozzle inward
  engine::Ref<engine::SceneObject> vacuumParticle;
  engine::Quat workRotation{1.0f, 0.0f, 0.0f, 0.0f};  // how the tool leans while it works
  float movementSpeed = 5.0f;
  float fingerOffsetPixels = 60.0f;

  // Flies in to `hoverPosition` for `owner`'s stage; `callback` runs once the tool has turned to
  // its working lean.
  void Init(Vacuum& owner, engine::Vec3 hoverPosition, std::function<void()> callback);
  // Back to the tray; no more touches.
  void DisableVacuum();
  void GoUp();
  void GoDown();
  void PullObject(engine::SceneObject& object);
  void OnLevelComplete(int level, const std::vector<LevelCompleteReward>& rewards);

  bool IsActive() const { return isActive; }
  bool IsDescending() const { return goDownTween.IsActive(); }
  engine::Vec3 LastPos() const { return lastPos; }
  engine::Vec3 MoveTargetPos() const { return moveTargetPos; }
  engine::Vec3 StartPos() const { return startPos; }
  Vacuum* Owner() const { return owner.Get(); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Camera* ViewCamera() const;
  engine::Ray FingerRay() const;
  // Just off the skin seen under the finger, if the patient is there.
  std::optional<engine::Vec3> SkinPoint(float clearance);
  // Where the finger ray meets the plane through the tool that faces the camera.
  std::optional<engine::Vec3> PointInToolPlane() const;
  void TouchDown();
  void TouchUp();
  void Steer();
  void ShowParticle(bool shown);
  void KillTweens();
  bool IsPointerOverUi() const;
  StitchController* FindStitchController() const;

  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Vec3 startPos{0.0f};
  engine::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::RaycastHit hit;
  engine::Ref<engine::Camera> mainCamera;
  engine::Vec3 moveTargetPos{0.0f};
  int fruitLayer = 1 << Constants::FRUIT_LAYER;
  engine::Ref<Vacuum> owner;
  bool isActive = false;
  bool touchOnUi = false;
  engine::Vec3 lastPos{0.0f};
  engine::TweenHandle goUpTween;
  engine::TweenHandle goDownTween;
  engine::TweenHandle flyTween;
  engine::TweenHandle turnTween;
  engine::Ref<StitchController> _stitchController;
};

}  // namespace Orvanta::OperationTools

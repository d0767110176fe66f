#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "game/vocabulary/Constants.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class Camera;
class Collider;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace engine

namespace Orvanta {
class Shave;
}

namespace Orvanta::OperationTools {

// The shaver. A stage brings it in over the patient (1 second); from then on it hovers there and a
// held finger drives it: it copies the finger's horizontal motion since the last frame, wherever
// the finger is on the screen, rides just above the skin below it and never leaves the stage's
// limit box. Its trigger collider shaves every hair group it touches, throwing hair bits; while
// the finger is down it buzzes and pulses the haptics. A lift raises it off the skin where it is.
//
// Trigger contacts need a rigid body and a trigger collider on the tool's object: build them with
// the model (the shaving binder's AttachShaver).
class ShaverController : public engine::Component {
 public:
  static constexpr float HOVER_CLEARANCE = 0.12f;  // above the limit box's top between touches
  static constexpr float GLIDE_TIME = 1.0f;        // to the working place and back to the tray
  static constexpr float LIFT_TIME = 0.5f;
  static constexpr float FOLLOW_SPEED = 20.0f;  // world units per second at most
  static constexpr float SKIN_GAP = 0.05f;      // the head rides this far above the surface
  static constexpr float PROBE_RADIUS = 0.05f;  // of the sphere cast down onto the skin
  static constexpr float PROBE_LIFT = 2.0f;     // the cast starts this far above the head
  static constexpr float PROBE_LENGTH = 1000.0f;
  static constexpr float HAPTIC_INTERVAL = 0.05f;
  static constexpr float PARTICLE_LINGER = 0.3f;  // hair bits keep coming this long after a touch
  static constexpr const char* HAIR_TAG = "HairGroup";

  engine::Event<> onTouchBegin;
  engine::Event<> onTouchEnded;

  engine::Ref<engine::Transform> targetTransform;  // the marker under the head, shown while it works
  engine::Ref<engine::Transform> particlePoint;    // where the hair bits fly from

  // Brings the shaver in for a stage: over the middle of the limit box, `limitMesh`'s world
  // bounds, with a copy of the particle prefab on its head.
  void Init(Shave& shave, engine::Transform& fruit, const engine::Renderer& limitMesh,
            const std::string& particlePrefab);
  // Moves and turns the shaver to that pose in `time` seconds, then calls `then`.
  engine::SequenceHandle GoTo(engine::Vec3 position, engine::Quat rotation, std::function<void()> then, float time);
  void GoToStart();
  // Stops it where it is: no touches, no haptics, no buzz.
  void Disable();
  void OnLevelComplete(int level, const std::vector<LevelCompleteReward>& rewards);
  // Puts the shaver back inside the limit box, in x and z.
  void CheckLimits();

  bool IsActive() const { return isActive; }
  bool IsWorking() const { return isWorking; }
  bool IsParticleShown() const { return particleShown; }
  engine::Vec3 InitPos() const { return initPos; }
  engine::Vec3 StartPos() const { return startPos; }
  engine::Vec3 ShaveTopLimit() const { return shaveTopLimit; }
  engine::Vec3 ShaveDownLimit() const { return shaveDownLimit; }
  float HoverHeight() const { return initPos.y; }
  float PlaneHeight() const { return startPos.y; }
  engine::Collider* GetCollider() const { return myCollider.Get(); }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void OnTouchDown();
  void OnTouchUp();
  void FollowFinger();
  bool FingerOnPlane(engine::Vec3& point) const;
  void TouchHair(engine::Collider& other, bool entering);
  void ShowParticle();
  void HideParticle();
  void ScheduleParticleHide();
  void StartHaptics();
  void StopFeedback();
  void SetMarkerShown(bool shown);
  void DestroyParticle();
  engine::Routine HapticRoutine();
  engine::Routine ParticleHideRoutine();

  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::Rigidbody> myRigidbody;
  engine::Ref<engine::Collider> myCollider;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::Renderer> targetMeshRenderer;
  engine::Ref<engine::SceneObject> shaveParticle;
  engine::Ref<Shave> shaveComp;
  engine::Ref<engine::Transform> fruitTransform;
  engine::Vec3 startPos{0.0f};
  engine::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 initPos{0.0f};
  engine::Vec3 moveTargetPosPrev{0.0f};
  engine::Vec3 moveTargetPosCur{0.0f};
  engine::Vec3 shaveTopLimit{0.0f};
  engine::Vec3 shaveDownLimit{0.0f};
  engine::Plane plane;
  engine::RaycastHit hit;
  int fruitLayer = 1 << Constants::FRUIT_LAYER;
  bool isActive = false;
  bool isWorking = false;  // a finger holds it on the skin
  bool particleShown = false;
  bool isHapticStarted = false;
  engine::SequenceHandle moveSequence;
  engine::TweenHandle shaveIdlePointTween;
  engine::RoutineHandle shaveParticleDisable;
  engine::RoutineHandle _hapticCoroutine;
};

}  // namespace Orvanta::OperationTools

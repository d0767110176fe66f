#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "game/vocabulary/Constants.h"
#include "game/vocabulary/EDragAxis.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Orvanta {

// The drag reader over the patient shared by the stitching and band-aid stages; it moves no
// visible tool. While active it casts the primary pointer at the patient every frame and turns
// finger movement along `axis`, in the accepted direction, into drag steps; medium haptic pulses
// follow the steps while something listens to them. A step the other way, a resting finger or a
// finger off the patient is no step and stops the haptics. Every hit becomes the reference of the
// next reading; a touch that begins or wanders off the patient starts measuring where it lands.
//
// The scalpel, the cotton, the tweezers and the vacuum switch it off when they come in, and so
// does the end of a level (LevelManager::OnStitchControllerDisable).
class StitchController : public engine::Component {
 public:
  static constexpr float RAY_LENGTH = 1000.0f;
  static constexpr float HAPTIC_INTERVAL = 0.05f;

  static inline engine::Ref<StitchController> instance;  // the scene's one

  engine::Event<> onTouchBegin;
  engine::Event<> onTouchEnded;
  engine::Event<engine::Vec3> onDrag;  // the finger's displacement on the patient since the last reading

  // Reads drags along the axis toward `direction` (+1: toward the axis's positive end, -1: toward
  // its negative end; 0: the usual way, toward -X, +Y or +Z). An axis of None reads nothing.
  void Init(EDragAxis stitchAxis, float direction = 0.0f);
  void Disable();

  bool IsActive() const { return isActive; }
  bool IsReadyToRay() const { return isReadyToRay; }
  bool IsVibrating() const { return _vibration; }
  EDragAxis GetAxis() const { return axis; }
  float GetDirection() const { return direction; }
  engine::Vec3 GetClickPosPrevious() const { return clickPosPrevious; }
  // The finger's last reading landed on the patient (GetClickPosPrevious is where).
  bool HasPointOnPatient() const { return hasClickPos; }

  // The world component an axis reads (0 x, 1 y, 2 z), or -1 for None.
  static int AxisComponent(EDragAxis axis);
  static float DefaultDirection(EDragAxis axis);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CastAtPatient();
  bool IsPointerOverUi();
  void ReadStep();
  void StartVibration();
  engine::Routine HapticRoutine();

  engine::Ref<engine::Transform> myTransform;
  engine::Ref<engine::Camera> mainCamera;
  engine::RaycastHit hit;
  int fruitLayer = 1 << Constants::FRUIT_LAYER;
  engine::Vec3 clickPosPrevious{0.0f};
  bool hasClickPos = false;  // a touch that began or wandered off the patient has no reference yet
  bool isActive = false;
  bool isReadyToRay = false;
  bool touchOnUi = false;
  EDragAxis axis = EDragAxis::Z;
  float direction = 1.0f;
  bool _vibration = false;
  engine::RoutineHandle _hapticCoroutine;
};

}  // namespace Orvanta

#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/SequenceHandle.h"
#include "game/vocabulary/Constants.h"

namespace engine {
class Camera;
class Image;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace Orvanta {
class UltrasoundTimer;
}

namespace Orvanta::OperationTools {

// The ultrasound probe. Brought in over the patient it turns to look down at WORK_TILT; from its
// arrival, while the finger is held it chases the finger's point on the horizontal plane through
// itself (shifted by `fingerOffset`), riding SURFACE_LIFT above the skin found straight below it
// (at its arrival height where there is none), at most `movementSpeed` per second. The probe's own camera looks into
// the patient: the scan target on its forward ray fills. The bar on the probe shows the mean fill of the targets, and
// the scan monitor shows the camera's live picture while the probe works.
class UltrasoundController : public engine::Component {
 public:
  static constexpr float ARRIVAL_TIME = 1.0f;
  static constexpr float RETURN_TIME = 1.0f;
  static constexpr float CAST_RISE = 2.0f;
  static constexpr float CAST_LENGTH = 1000.0f;
  static constexpr float SCAN_LENGTH = 50.0f;
  static constexpr float SURFACE_LIFT = 0.1f;
  static constexpr float NO_PROGRESS = 1e-5f;  // a fill change below this is no progress
  static inline const engine::Vec3 WORK_POSITION{0.0f, 1.4f, -2.0f};
  static inline const engine::Vec3 WORK_TILT{45.0f, 0.0f, 0.0f};

  engine::Event<> onComplete;  // never raised: the stage decides completion
  engine::Event<> onTouchBegin;
  engine::Event<> onTouchEnded;

  engine::Ref<engine::Camera> ultrasoundCamera;
  engine::Ref<engine::Image> progressBar;
  engine::Ref<engine::SceneObject> scanMonitor;     // the live picture, shown while the probe works
  engine::Ref<engine::RectTransform> monitorFrame;  // moved to the screen's side away from the targets
  float movementSpeed = 3.0f;
  engine::Vec3 fingerOffset{-0.1f, 0.0f, 0.25f};
  int fruitLayer = 1 << Constants::FRUIT_LAYER;

  // Brings the probe to `workPosition` for these targets; it reads touches once there.
  void Init(const std::vector<engine::Ref<UltrasoundTimer>>& timers, engine::Vec3 workPosition = WORK_POSITION);
  engine::SequenceHandle GoTo(engine::Vec3 position, std::function<void()> callback, float time);
  void GoToStart();
  // The bar and the drag hint after a touch or a scanning step.
  void CheckScanTime();

  bool IsActive() const { return isActive; }
  float Fill() const { return fill; }
  float ProgressFill() const;  // what the bar shows
  engine::Vec3 MoveTargetPos() const { return moveTargetPos; }
  float MissHeight() const { return missHeight; }
  engine::Vec3 StartPosition() const { return startPos; }
  const std::vector<engine::Ref<UltrasoundTimer>>& Timers() const { return ultrasoundTimers; }
  UltrasoundTimer* LookedAt() const;  // the target on the probe camera's forward ray, if any

  void Awake() override;
  void Update() override;

 private:
  void Held(float dt);
  void Scan(float dt);
  void SetProgress(float amount);
  void ShowScanPicture(bool shown);
  void PlaceMonitor();
  static void ShowDragHint(bool shown);

  engine::Transform& myTransform{transform};
  engine::Ref<engine::Camera> mainCamera;
  engine::Vec3 startPos{0.0f};
  engine::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Ray ray;
  engine::RaycastHit hit;
  engine::Vec3 moveTargetPos{0.0f};
  float fill = 0.0f;
  float missHeight = WORK_POSITION.y;
  bool isActive = false;
  std::vector<engine::Ref<UltrasoundTimer>> ultrasoundTimers;
  engine::SequenceHandle moveSequence;
};

}  // namespace Orvanta::OperationTools

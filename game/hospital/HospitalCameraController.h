#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class CameraBrain;
class VirtualCamera;
}  // namespace engine

namespace Orvanta {
class Level;
}

namespace Orvanta::Hospital {

// The hospital view: the player turns the main camera left and right with a finger, within the
// drag limits; after a release it holds still for a second, then sweeps slowly on its own between
// `_minLimit` and `_maxLimit`. When another camera takes over (a bought piece's close-up) the main
// camera turns to that camera's heading during the blend, so that coming back is a short move.
// The hospital coming up raises the main camera above the level's cameras; a level lowers it.
class HospitalCameraController : public engine::Component {
 public:
  static constexpr int HOSPITAL_PRIORITY = 11;
  static constexpr int LEVEL_PRIORITY = 9;
  static constexpr float DRAG_DEGREES_PER_PIXEL_SECOND = -5.0f;  // dragging right turns the view left
  static constexpr float DRAG_MIN_YAW = 150.0f;
  static constexpr float DRAG_MAX_YAW = 250.0f;
  static constexpr float RELEASE_PAUSE_SECONDS = 1.0f;

  engine::Ref<engine::VirtualCamera> _mainVirtualCamera;
  engine::Ref<engine::CameraBrain> _cameraBrain;
  // The idle sweep: degrees per second (a negative speed starts it the other way), and the yaws it
  // turns between, _minLimit below _maxLimit. A camera outside them (back from a close-up) turns
  // into them at that speed rather than jumping.
  float _speed = 4.0f;
  float _minLimit = 185.0f;
  float _maxLimit = 215.0f;

  bool IsIdleActive() const;
  bool IsDragging() const { return _isMousePressed; }
  bool IsPaused() const { return _stop; }
  int RotateDirection() const { return _rotateDirection; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnMetaGameLoaded();
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVip);
  void OnCameraActivated(engine::VirtualCamera* incoming, engine::VirtualCamera* outgoing);
  void OnUpgradeAnimStart();
  void OnUpgradeAnimComplete();
  void Drag();
  void IdleAnimation();
  void PauseAfterRelease();
  void SetPriority(int priority);
  float Yaw() const;
  void SetYaw(float yaw);

  bool _isMousePressed = false;
  engine::Vec3 _mousePosition{0.0f};
  int _rotateDirection = 1;
  engine::RoutineHandle _mouseUpTimer;
  engine::RoutineHandle _turnTimer;
  bool _stop = false;
  bool _subscribedToUpgrades = false;
};

}  // namespace Orvanta::Hospital

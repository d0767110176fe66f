#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Transform;
class VirtualCamera;
}  // namespace engine

namespace Orvanta {

// Sits on a virtual camera of the operating table. While that camera is live, the view dips a
// little for as long as the finger is down and comes back up when it lifts. Add it after the
// virtual camera it drives: it takes that camera and its position when it is created.
class CameraHandler : public engine::Component {
 public:
  static constexpr float DIP_FRACTION = 0.1f;  // of the camera's height
  static constexpr float MOVE_DURATION = 0.5f;
  static constexpr int LIVE_ABOVE = 10;  // priorities above this are live

  void ChangePriority(int priority);

  bool IsDown() const { return isDown; }
  engine::Vec3 StartPosition() const { return startPos; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTouchStart();
  void OnTouchEnd();

  engine::Ref<engine::VirtualCamera> virtualCamera;
  engine::Ref<engine::Transform> myTransform;
  bool isDown = false;
  engine::Vec3 startPos{0.0f};
  engine::TweenHandle cameraUpDown;
};

}  // namespace Orvanta

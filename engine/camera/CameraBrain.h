#pragma once
#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;

// Drives the Camera on its object from the virtual cameras: it shows the highest-priority enabled
// one, and when that changes it blends from the pose on screen to the new one over `defaultBlend`
// seconds, eased in and out. The blend begins in the frame the change is seen (weight 0) and gains
// each following frame's delta. Disabled, it leaves the camera where it is.
class CameraBrain : public Component {
 public:
  float defaultBlend = 2.0f;  // seconds; 0 cuts
  bool ignoreTimeScale = false;
  // Added to the shown position, along the camera's own axes (a shake), without becoming part of
  // the pose a blend starts from.
  Vec3 shakeOffset{0.0f};

  // (incoming, outgoing), raised when the live camera changes; either may be null.
  Event<VirtualCamera*, VirtualCamera*> cameraActivated;

  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  float BlendWeight() const;  // eased, 0..1; 1 when not blending

  // Picks and shows the live camera; run by the camera system after LateUpdate.
  void Advance(float deltaTime);

  // Smoothstep: 0.5 at half time, flat at both ends.
  static float EaseInOut(float t);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show(const CameraPose& pose);

  Ref<VirtualCamera> live_;
  bool blending_ = false;
  float blendElapsed_ = 0.0f;
  float blendDuration_ = 0.0f;
  CameraPose blendFrom_;
  CameraPose shown_;
  bool hasShown_ = false;
};

}  // namespace engine

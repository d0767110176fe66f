#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Animator;
}

namespace Orvanta {

// The patient's band-aid. Its animator plays the sticking motion at the normalised time of the
// float "MotionTime": 0 held off the skin, 1 smoothed flat. It waits high above its place, drops
// onto the wound, rocks at the start of the motion as a hint, and each stroke of the finger presses
// it on a little further; 90 % of the way it is stuck.
class BandAidController : public engine::Component {
 public:
  static constexpr const char* MOTION_TIME = "MotionTime";
  static constexpr float ANIMATION_TIME = 3.14f;  // the whole motion, in the strokes' units
  static constexpr float STUCK_TIME = 2.826f;     // 90 % of it
  static constexpr float DROP_HEIGHT = 5.0f;      // above its place while it waits
  static constexpr float DROP_TIME = 1.0f;
  static constexpr float WIGGLE_TIME = 0.3f;  // how far into the motion the hint rocks
  static constexpr float WIGGLE_LEG = 0.8f;   // seconds each way

  // Shows the band-aid and drops it into place; it starts rocking when it lands.
  void Init();
  void Disable();
  // Advances the motion by `newTime`; past 90 % it is stuck and `onStuck` runs, once.
  void Move(std::function<void()> onStuck, float newTime);
  void BandAidIdle();

  float CurrentTime() const { return currentTime; }
  float MotionTime() const { return motionTime; }  // the normalised time last given to the animator
  bool IsWiggling() const { return idleSeq.IsActive(); }
  bool IsStuck() const { return stuck; }
  engine::Vec3 StartPos() const { return startPos; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void SetMotionTime(float value);

  engine::Ref<engine::Animator> animator;
  float currentTime = 0.0f;
  float motionTime = 0.0f;
  float wiggle = 0.0f;
  bool stuck = false;
  engine::Vec3 startPos{0.0f};  // its place on the patient, in its parent's space
  engine::SequenceHandle idleSeq;
  engine::TweenHandle drop;
};

}  // namespace Orvanta

#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/SequenceHandle.h"
#include "game/vocabulary/Constants.h"

namespace engine {
class Camera;
class Collider;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace Orvanta::OperationTools {

// The syringe. It flies in to hover over the patient; a held finger steers it across the patient,
// gliding just above the skin, a little ahead of the finger so that the finger does not hide it.
// Touching an injection point (a collider tagged IInject::POINT_TAG) swings it onto the point, and
// from then on a held finger pushes the plunger in: one full syringe takes 3 seconds of finger.
// After each injection it lifts off again; after the last one it reports that it is done.
//
// Trigger contacts need a kinematic rigid body and a trigger collider round the needle's point on
// the tool's object (SyringeTool::Attach builds them).
class SyringeController : public engine::Component {
 public:
  enum class ESyringeState { None = 0, Move = 1, Injection = 2 };

  static constexpr float MOVEMENT_SPEED = 20.0f;       // world units per second
  static constexpr float BLEND_SPEED = 40.0f;          // plunger weight per second of held finger
  static constexpr float TOTAL_BLEND_WEIGHT = 120.0f;  // one full injection
  static constexpr float TRAVEL_TIME = 1.0f;           // fly-in, lift-off and the way back to the tray
  static constexpr float SWING_TIME = 1.0f;            // onto a point
  static constexpr float SKIN_GAP = 0.1f;              // the needle's point glides this far above the skin
  static constexpr float PROBE_LIFT = 2.0f;
  static constexpr float PROBE_LENGTH = 1000.0f;
  static constexpr float NEEDLE_DEPTH = 0.025f;  // how far the needle goes in on a point

  engine::Event<engine::Transform&> onReadyToInject;
  engine::Event<float> onInject;
  engine::Event<> onDone;
  engine::Event<> onTouchBegin;
  engine::Event<> onTouchEnded;

  engine::Ref<engine::SkinnedMeshRenderer> skinnedMesh;  // blend shape 0 pushes the plunger in (0..100)
  engine::Ref<engine::Transform> syringeModelTransform;
  engine::Quat workRotation{1.0f, 0.0f, 0.0f, 0.0f};         // the tool's lean while it is steered
  engine::Quat injectModelRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the model under the root, on a point
  engine::Vec3 fingerOffset{0.04f, 0.0f, 0.12f};

  // Flies in to hover at `readyPosition` for `injectionCount` injections; `arrived` runs when it
  // takes the finger.
  void Init(engine::Color injectionColor, int injectionCount, engine::Vec3 readyPosition,
            std::function<void()> arrived = {});
  // Moves to `to` in `time` seconds, then calls `completeCallback`.
  void MoveTo(engine::Vec3 to, std::function<void()> completeCallback, float time);
  // One held frame on a point: the plunger goes in.
  void Inject();
  void InjectionDone();
  // Back to the tray, the plunger out and the counters cleared; no more touches.
  void ResetController();

  ESyringeState State() const { return state; }
  bool IsActive() const { return isActive; }
  float CurrentBlendWeight() const { return currentBlendWeight; }
  int CurrentInjectionCount() const { return currentInjectionCount; }
  int MaxInjectionCount() const { return maxInjectionCount; }
  engine::Vec3 StartPos() const { return startPos; }
  engine::Vec3 InitPos() const { return initPos; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  void Touch(engine::Collider& other);
  void SwingOnto(engine::Transform& point);
  void Steer();
  void Rise();
  void SetPlunger(float weight);
  void PlaySpray();

  engine::Ref<engine::Transform> myTransform;
  engine::Vec3 startPos{0.0f};
  engine::Quat startRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 initPos{0.0f};
  engine::Ref<engine::Camera> mainCamera;
  engine::Ray ray;
  engine::RaycastHit hit;
  engine::Vec3 targetPos{0.0f};
  int fruitLayer = 1 << Constants::FRUIT_LAYER;
  ESyringeState state = ESyringeState::None;
  bool isActive = false;
  bool spraying = false;  // the spray cue has played for this press
  float currentBlendWeight = 0.0f;
  int currentInjectionCount = 0;
  int maxInjectionCount = 0;
  engine::SequenceHandle moveTo;
};

}  // namespace Orvanta::OperationTools

#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "game/tools/ToolController.h"

// The squeezing hand of the pimple stage. It glides in beside the pimple and, while the finger is
// held, slides over the patient's skin by the finger's travel across the screen (in screen
// fractions, scaled by `speedCurve` of its distance to the pimple). It never goes below the
// pimple, stays clear of the screen's outer tenth on each axis, and reports every held frame in
// which it is within SQUEEZE_REACH of the pimple through `onSqueeze`.
class AcneHandController : public Orvanta::OperationTools::ToolController {
 public:
  static constexpr float SQUEEZE_REACH = 0.1f;  // horizontal distance to the pimple
  static constexpr float SKIN_LIFT = 0.01f;     // above the surface the hand rides on
  static constexpr float EDGE_BAND = 0.1f;      // of the screen, where the hand stops

  engine::Event<float> onSqueeze;
  // Horizontal distance to the pimple -> world units per screen width of finger travel.
  engine::Curve speedCurve = engine::Curve::Linear(0.0f, 0.6f, 0.4f, 1.6f);
  int acneLayer = 0;  // the surfaces the hand is laid on
  // Where the hand's arrival is aimed from, relative to the pimple (world space).
  engine::Vec3 approachOffset{-0.3f, 0.0f, -0.05f};

  // Glides the hand in beside the pimple at `acne`; active once it has arrived.
  void Init(engine::Transform& acne);
  void LookAt();
  void ResetController() override;
  void DisableHand();

  // The horizontal (x, z) distance between the hand and the pimple; large without a pimple.
  float DistanceToAcne() const;
  engine::Transform* AcneTransform() const { return acneTransform.Get(); }
  bool IsTracking() const { return tracking; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Vec3 ArrivalPoint() const;
  engine::Quat FacingFrom(engine::Vec3 from) const;
  engine::Vec2 PointerViewport() const;
  void OnTouchBegan();
  void OnTouchEnded();
  void Slide();

  engine::Ref<engine::Transform> acneTransform;
  engine::Vec2 lastTouchPos{0.0f};
  bool tracking = false;  // a touch that began while the hand was active, held since
};

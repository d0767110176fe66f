#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/level/Operation.h"

namespace Orvanta {

namespace OperationTools {
class SyringeController;
}
class IInject;

// The injection stage. The patient carries injection points; the player steers the syringe onto
// each one and holds the finger down while the plunger goes in, and the point shows its effect
// growing with the injected fraction. A point is finished at 0.99 of a syringe and counts once; the
// stage is complete when every point has had its syringe. The points and the paintable surface
// show as untreated only in levels that play the stage: elsewhere they look treated already.
class Injection : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Injection;
  static constexpr float FINISHED_RATIO = 0.99f;

  // Authored, optional: a surface the painting points paint on; shown only in levels with the stage.
  engine::Ref<engine::SceneObject> injectionPaintable;
  // Authored: the points, each with an IInject beside its collider and the tag IInject::POINT_TAG.
  std::vector<engine::Ref<engine::Transform>> injectionPoints;
  engine::Color injectionColor{0.0f, 1.0f, 0.0f, 1.0f};
  // Authored, optional: where the syringe hovers when it comes in (above the patient otherwise).
  engine::Ref<engine::Transform> syringeReady;

  void CheckOperationState(const std::vector<EOperationType>& operationTypes) override;

  // Handlers of the syringe's events.
  void OnReadyToInject(engine::Transform& point);
  void OnInject(float injectRatio);
  void OnDone();
  void OnTouchBegin();
  void OnTouchEnded();

  engine::Transform* CurrentPoint() const { return currentPoint.Get(); }
  int PointCount() const { return pointCount; }
  int PointsToInject() const;
  engine::Vec3 ReadyPosition() const;

  void OnDisable() override;
  void OnDestroy() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void ShowPaintable(bool shown);
  void ListenToSyringe();
  void StopListeningToSyringe();
  static IInject* EffectOf(const engine::Transform& point);

  engine::Ref<OperationTools::SyringeController> syringe;
  engine::Ref<engine::Transform> currentPoint;
  int pointCount = 0;
  bool isProgressAnimPlaying = false;
  engine::Subscriptions toolEvents;  // its handlers on the tool's events while it plays
};

}  // namespace Orvanta

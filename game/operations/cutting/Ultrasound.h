#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "game/level/Operation.h"

namespace Orvanta {

namespace OperationTools {
class UltrasoundController;
}
class UltrasoundTimer;

// The ultrasound stage. Scan targets hide inside the patient on the "XRayTargetPlane" layer; the
// player steers the probe over the patient and the probe's own camera fills the target it looks at.
// A dark x-ray shell of the patient shows from the start of the stage. The stage completes once no
// target is below SCANNED_FILL and the probe rests on a full one. Its progress shows only on the
// probe's bar.
class Ultrasound : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Ultrasound;
  static constexpr float SCANNED_FILL = 0.98f;
  static constexpr int XRAY_TARGET_LAYER = 22;
  static constexpr const char* XRAY_TARGET_LAYER_NAME = "XRayTargetPlane";

  std::vector<engine::Ref<UltrasoundTimer>> ultrasoundTimers;
  engine::Ref<engine::SceneObject> fruitXrayDark;
  engine::Ref<engine::Transform> workPoint;  // where the probe comes to, above the targets

  // The mask of the scan targets' layer, naming the layer on first use.
  static int XRayTargetMask();

  void CheckScanTime();
  void OnTouchBegin();
  void OnTouchEnded();

  bool AllScanned() const;
  OperationTools::UltrasoundController* Probe() const { return ultrasound.Get(); }

  void OnDisable() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void SetOwners();
  void ListenToProbe();
  void StopListeningToProbe();

  engine::Ref<OperationTools::UltrasoundController> ultrasound;
  engine::Subscriptions toolEvents;  // its handlers on the tool's events while it plays
};

}  // namespace Orvanta

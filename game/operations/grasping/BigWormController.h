#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Orvanta::OperationTools {

// The big worm's animations: it waits in the patient, wriggles while the tweezers hold it and lies
// still in the tray.
class BigWormController : public engine::Component {
 public:
  static constexpr const char* WAITING = "Waiting";
  static constexpr const char* HOLD = "Hold";

  void PlayWaitingAnim();
  void PlayHoldAnim();
  void StopAnimation();

  void OnEnable() override;

 private:
  engine::Ref<engine::Animator> animator;
};

}  // namespace Orvanta::OperationTools

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Orvanta {

class Ultrasound;

// A scan target hidden in the patient. While the probe's camera looks at it, its fill grows by
// FILL_PER_SECOND; once full, looking on asks the stage whether every target is scanned.
class UltrasoundTimer : public engine::Component {
 public:
  static constexpr float FILL_PER_SECOND = 0.5f;  // full after two seconds of looking

  float FillAmount() const { return fillAmount; }
  // Adds `increment` while the target is not yet full (the sum may pass 1 by one increment);
  // a full target runs its stage's completion check instead.
  void FillAmount(float increment);
  void SetOwner(Ultrasound& stage);
  Ultrasound* Owner() const { return owner.Get(); }

 private:
  engine::Ref<Ultrasound> owner;
  float fillAmount = 0.0f;
};

}  // namespace Orvanta

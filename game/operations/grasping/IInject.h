#pragma once
#include "engine/core/Component.h"

namespace Orvanta {

// The look of one injection point: what the patient shows as the syringe empties into it. It sits
// on the point's object, beside the point's collider.
class IInject : public engine::Component {
 public:
  static constexpr const char* POINT_TAG = "InjectionPoint";
  static constexpr const char* MARKER = "Marker";  // an optional child showing where to inject

  // Shows the point at the injected fraction, 0..1; 1 is finished, and a finished point's collider
  // is switched off so that it is never injected twice.
  virtual void Inject(float injectionRatio) = 0;
  bool IsFinished() const { return finished; }

 protected:
  // The shared end of every Inject: the log line and, at 1, the collider and the marker off.
  void Report(float injectionRatio);

 private:
  bool finished = false;
};

}  // namespace Orvanta

#pragma once
#include "engine/core/Component.h"

namespace Orvanta {

// How wide the tweezers open for the object that carries it.
class HoldData : public engine::Component {
 public:
  float tweezerAngle = 0.0f;  // degrees: the half-opening of the jaws
};

}  // namespace Orvanta

#pragma once
#include "game/vocabulary/EArmAnimName.h"

namespace Orvanta {

// One animation for each arm: name and variant of the left arm, then of the right arm.
struct SArmAnim {
  EArmAnimName leftArmAnimName = EArmAnimName::Idle;
  int leftArmAnimNumber = 0;
  EArmAnimName rightArmAnimName = EArmAnimName::Idle;
  int RightArmAnimNumber = 0;

  bool operator==(const SArmAnim&) const = default;
};

}  // namespace Orvanta

#pragma once
#include "game/vocabulary/EFaceAnimName.h"

namespace Orvanta {

// One face animation: which one and its variant (a float parameter of the face animator).
struct SFaceAnim {
  EFaceAnimName animName = EFaceAnimName::Idle;
  float animNumber = 0.0f;

  bool operator==(const SFaceAnim&) const = default;
};

}  // namespace Orvanta

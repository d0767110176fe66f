#pragma once
#include "engine/core/Component.h"

namespace Orvanta {

// Marks the probe's progress bar in the tool's template; it has no behaviour of its own.
class UltrasoundProgress : public engine::Component {};

}  // namespace Orvanta

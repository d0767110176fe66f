#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/vocabulary/EOperationType.h"

namespace Orvanta::UI {

// The icon to copy for a stage of one kind: a hidden template with a rect transform and the
// children "passive", "active" and "done".
struct StageIndicatorData {
  EOperationType operationType = EOperationType::Waiting;
  engine::Ref<engine::SceneObject> indicatorPrefab;
};

}  // namespace Orvanta::UI

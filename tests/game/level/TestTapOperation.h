#pragma once
#include "engine/core/World.h"
#include "game/level/LevelManager.h"
#include "game/level/Operation.h"

// A stage played by one tap of the primary pointer: the press starts the work, the release
// completes the stage. Follows the contract of every operation.
class TestTapOperation : public Orvanta::Operation {
 public:
  Orvanta::EOperationType kind = Orvanta::EOperationType::Slice;

  void Update() override {
    if (!isInitialized) return;
    const engine::Input& input = GetWorld().input;
    if (input.GetPointerDown()) {
      isStarted = true;
      PlayProgressFaceAnimation();
      PlayProgressArmAnimation();
    } else if (input.GetPointerUp() && isStarted) {
      Complete();
    }
  }

 protected:
  SRules Rules() const override {
    return {.kind = kind, .progressFaceAnimations = {{Orvanta::EFaceAnimName::Fear, 0}}};
  }
};

#pragma once
#include "engine/core/World.h"
#include "game/level/LevelManager.h"
#include "game/level/Operation.h"

// A stage played by one tap of the primary pointer: the press starts the work, the release
// completes the stage. Follows the contract of every operation.
class TestTapOperation : public Orvanta::Operation {
 public:
  Orvanta::EOperationType kind = Orvanta::EOperationType::Slice;

  void Prepare(Orvanta::Fruit& fruit) override {
    type = kind;
    Operation::Prepare(fruit);
    onProgressFaceAnimations.push_back({Orvanta::EFaceAnimName::Fear, 0});
    ListenForLevelStart();
    PlayStartFaceAnimation();
    PlayStartArmAnimation();
  }

  void Init(Orvanta::Fruit& fruit) override {
    if (isInitialized) return;
    type = kind;
    const bool wasPrepared = isPrepared;
    Operation::Init(fruit);
    if (!wasPrepared) {
      onProgressFaceAnimations.push_back({Orvanta::EFaceAnimName::Fear, 0});
      PlayStartFaceAnimation();
      PlayStartArmAnimation();
    }
    Orvanta::LevelManager::OnOperationStart.Raise(type);
  }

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
  void Complete() override {
    Operation::Complete();
    Orvanta::LevelManager::OnOperationComplete.Raise(type);
  }
};

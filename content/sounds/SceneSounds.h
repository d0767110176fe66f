#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/level/Level.h"
#include "game/vocabulary/EOperationType.h"

namespace content {

// The sounds the level flow gives without a stage asking: the hospital's music in the hospital and
// the operating music from the moment a patient is on the table, a whoosh as each stage's tool
// comes in, and the coin cue whenever coins come into the wallet. Sits beside the MusicPlayer.
class SceneSounds : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnMetaGameLoaded();
  void OnLevelLoaded(const Orvanta::Level& level, int levelNumber, bool isVIP);
  void OnOperationStart(Orvanta::EOperationType type);
  void OnMoneyUpdated(int money);

  int coins_ = 0;
};

}  // namespace content

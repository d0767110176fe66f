#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subscriptions.h"
#include "engine/core/Transform.h"
#include "game/level/Level.h"
#include "game/level/Operation.h"
#include "game/vocabulary/EDragAxis.h"

namespace engine {
class PaintableSurface;
}

namespace Orvanta {

namespace OperationTools {
class CotonController;
}

// The cleaning stage. A dirt layer lies over the patient; the cotton's brush wipes its alpha where
// it touches, and the layer counts its solid texels as they change. While the finger is held the
// stage compares the count with the count at its start: at or below `acceptableThresholdPercent`
// of it the cotton goes back, the rest of the dirt vanishes and the stage is complete. A wiping
// cue plays while dirt comes off. The dirt shows only in levels that have the stage.
class Clean : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Clean;
  static constexpr int ALPHA = 3;

  engine::Ref<engine::SceneObject> paintableObject;  // the dirt layer
  engine::Ref<engine::PaintableSurface> channelCounter;
  EDragAxis normalAxis = EDragAxis::Z;
  float acceptableThresholdPercent = 0.03f;
  engine::Ref<engine::Transform> lookAtPoint;  // where the cotton comes to, above the dirt

  void CheckOperationState(const std::vector<EOperationType>& operationTypes) override;
  void OnLevelLoaded(const Level& level, int levelNumber, bool isVIP);
  void TryToClean();
  void OnTouchBegin();
  void OnTouchEnded();

  int MaxSolidA() const { return maxSolidA; }
  int SolidA() const;
  bool ReachedThreshold(int solid) const;
  OperationTools::CotonController* Coton() const { return coton.Get(); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  SRules Rules() const override;
  void OnPrepared(Fruit& fruit) override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void ShowDirt(bool shown);
  void ListenToCoton();
  void StopListeningToCoton();
  void PlayWipeCue();

  engine::Ref<OperationTools::CotonController> coton;
  int maxSolidA = 0;
  int lastSolidA = 0;
  engine::Subscriptions toolEvents;  // its handlers on the tool's events while it plays
  bool listensForLevelLoad = false;
};

}  // namespace Orvanta

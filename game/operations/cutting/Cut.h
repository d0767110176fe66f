#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Subscriptions.h"
#include "engine/tween/TweenHandle.h"
#include "game/level/Operation.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class ScissorsController;

namespace Orvanta {

// The scissors stage: snips the patient at its cut points, one after the other. For each point the
// scissors fly in and open, the finger steers them to it, and once close enough they snap onto it
// and close; the piece that grew there drops off and the patient's cutting sound plays. After the
// last point the stage is complete. The stage has no start of its own before the level's: it is
// never the first stage of a level.
class Cut : public Operation {
 public:
  static constexpr EOperationType KIND = EOperationType::Cut;
  static constexpr float PIECE_FALL = 0.35f;  // how far a snipped piece drops
  static constexpr float PIECE_FALL_TIME = 0.6f;
  static constexpr float PULSE_SCALE = 1.25f;  // the piece to cut next swells and shrinks to show itself
  static constexpr float PULSE_TIME = 0.45f;

  // Authored: where the scissors close, in cutting order (at least one), and for each point the
  // piece that drops off once it is cut (may be unset).
  std::vector<engine::Ref<engine::Transform>> cutPoints;
  std::vector<engine::Ref<engine::SceneObject>> cutPieces;

  void OnCut();

  int CutIndex() const { return cutIndex; }
  ScissorsController* Scissors() const { return scissors.Get(); }

  void OnDisable() override;

 protected:
  SRules Rules() const override;
  bool OnInitialised(Fruit& fruit) override;
  void OnCompleted() override;

 private:
  void OnSnap();
  void AimAt(int index);
  void DropPiece(int index);
  void PulsePiece(int index);
  void StopCutSound();
  void ListenToScissors(bool listen);

  int cutIndex = 0;
  engine::Ref<::ScissorsController> scissors;
  engine::TweenHandle pulse;
  engine::Subscriptions toolEvents;  // its handlers on the tool's events while it plays
};

}  // namespace Orvanta

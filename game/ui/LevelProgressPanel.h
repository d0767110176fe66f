#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/level/Level.h"
#include "game/ui/StageIndicator.h"
#include "game/ui/StageIndicatorData.h"
#include "game/vocabulary/EOperationType.h"

namespace engine {
class CanvasGroup;
class Image;
class SceneObject;
class Transform;
}  // namespace engine

namespace Orvanta::UI {

// The row of stage icons over the progress bar, rebuilt for every level: one icon per stage,
// centred, 2s apart for a spacing s of two thirds of an icon's width, the bar running from the
// first icon's centre to the last one's. Invisible from a level load to its start.
//
// Add it on "levelIndicator" of the built "ingame_menu" screen and bind it to the screen's root.
// The icons authored there ("StageIndicator0", ...) only show the look: the first is kept hidden
// and every kind's entry is copied from it, with that kind's icon, when a level first needs it.
class LevelProgressPanel : public engine::Component {
 public:
  engine::Ref<engine::Image> levelProgressBar;
  std::vector<StageIndicatorData> stageIndicatorsList;  // one entry per stage kind; its first sets the spacing

  void Bind(engine::SceneObject& screenRoot);

  // Lay out a row of two or more stages (the two are the same).
  void PlaceEvenStages(const std::vector<EOperationType>& stages);
  void PlaceOddStages(const std::vector<EOperationType>& stages);

  const std::vector<engine::Ref<engine::SceneObject>>& Indicators() const { return indicators; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnLevelStart();
  void OnLevelLoaded(const Level& levelData, int levelNumber, bool isVIP);
  void PlaceStages(const std::vector<EOperationType>& stages);
  StageIndicator* CreateIndicator(EOperationType type, int stageIndex, StageIndicator::EState state);
  // The entry of a kind; one is made from the authored look when the list has none.
  const StageIndicatorData* FindEntry(EOperationType type);
  const StageIndicatorData* MakeTemplate(EOperationType type);
  void TakeOwnParts();
  void Subscribe();

  std::vector<engine::Ref<engine::SceneObject>> indicators;
  engine::Ref<engine::SceneObject> indicatorLook;  // hidden pattern of every icon
  engine::Ref<engine::Transform> myTransform;      // parent of the icons
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool isSubscribed = false;
};

}  // namespace Orvanta::UI

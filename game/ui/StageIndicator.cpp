/*
 * Switches a stage icon between its passive, active and done looks as the level manager announces
 * that operations start and complete. Init must follow Bind, since it reads the done mark's parts
 * and place, sets the first state and subscribes to both events. With a stage index, the icon
 * counts completed operations to tell its own stage from others of the same kind. Finishing sends
 * the mark through a drop, an animation and a delayed move to its resting place.
 */
#include "game/ui/StageIndicator.h"

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/level/LevelManager.h"
#include "game/ui/ScreenPath.h"

namespace Orvanta::UI {

namespace {
void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
  if (engine::Image* i = image.Get()) i->gameObject.SetActive(shown);
}
}  // namespace

void StageIndicator::Bind(engine::SceneObject& indicatorRoot) {
  passive = ScreenPath::Find<engine::Image>(indicatorRoot, "passive");
  active = ScreenPath::Find<engine::Image>(indicatorRoot, "active");
  done = ScreenPath::Find<engine::Image>(indicatorRoot, "done");
}

void StageIndicator::Init(EOperationType type, EState newState, int index) {
  operationType = type;
  stageIndex = index;
  completedStages = 0;
  // The mark's resting place is read before any state can move it.
  if (engine::Image* mark = done.Get()) {
    doneAnim = mark->gameObject.GetComponent<engine::LegacyAnimation>();
    doneRectTransform = mark->gameObject.GetComponent<engine::RectTransform>();
    if (doneRectTransform) doneStartPos = doneRectTransform->anchoredPosition;
  }
  SetState(newState);
  // Calling Init again first drops the earlier subscription, so each event is still handled once
  // and completedStages does not count double.
  Unsubscribe();
  LevelManager::OnOperationComplete.Add(this, &StageIndicator::OnOperationStateComplete);
  LevelManager::OnOperationStart.Add(this, &StageIndicator::OnOperationStateStart);
  isSubscribed = true;
}

void StageIndicator::OnDestroy() { Unsubscribe(); }

void StageIndicator::Unsubscribe() {
  if (!isSubscribed) return;
  isSubscribed = false;
  LevelManager::OnOperationComplete.Remove(this, &StageIndicator::OnOperationStateComplete);
  LevelManager::OnOperationStart.Remove(this, &StageIndicator::OnOperationStateStart);
}

bool StageIndicator::IsOwnStage(EOperationType type) const {
  // In a level of Slice, another kind, then Slice again, the icon with index 2 ignores the first
  // Slice because completedStages is 0. After two completions the count is 2, and the next Slice
  // start lights it.
  return type == operationType && (stageIndex < 0 || completedStages == stageIndex);
}

void StageIndicator::OnOperationStateStart(EOperationType type) {
  if (IsOwnStage(type)) SetState(EState::Active);
}

void StageIndicator::OnOperationStateComplete(EOperationType type) {
  if (IsOwnStage(type)) SetState(EState::Done);
  // Operations of every kind count, and only after the test: the completion of stage 2 has to be
  // compared while the count is still 2.
  ++completedStages;
}

void StageIndicator::SetState(EState newState) {
  switch (newState) {
    case EState::Done: {
      SetShown(passive, true);
      SetShown(active, false);
      engine::Image* mark = done.Get();
      if (!mark) break;
      // The mark starts 900 units below the panel's centre and flies into its icon.
      engine::RectTransform* markRect = mark->gameObject.GetComponent<engine::RectTransform>();
      const engine::SceneObject* icon = mark->gameObject.Parent();
      const engine::RectTransform* iconRect = icon ? icon->GetComponent<engine::RectTransform>() : nullptr;
      // The mark is a child of the icon, so the negated x cancels the icon's offset: under an icon
      // at x 150 it starts at -150. Every icon's mark thus drops in at the same x of the row.
      if (markRect)
        markRect->anchoredPosition = engine::Vec2(iconRect ? -iconRect->anchoredPosition.x : 0.0f, DONE_DROP_FROM_Y);
      mark->gameObject.SetActive(true);
      if (engine::LegacyAnimation* animation = doneAnim.Get()) animation->Play();
      // The animation has this delay to play before the mark travels to doneStartPos.
      Invoke("MoveToStart", MOVE_TO_START_DELAY, [this] { MoveToStart(); });
      break;
    }
    case EState::Passive:
      SetShown(active, false);
      SetShown(done, false);
      SetShown(passive, true);
      break;
    case EState::Active:
      SetShown(passive, false);
      SetShown(done, false);
      SetShown(active, true);
      break;
    // None is recorded as the state but leaves the looks as they are.
    case EState::None: break;
  }
  state = newState;
}

void StageIndicator::MoveToStart() {
  engine::RectTransform* rect = doneRectTransform.Get();
  if (!rect) return;
  const engine::Ref<engine::Image> activeLook = active;
  engine::DoAnchorPos(*rect, doneStartPos, MOVE_TO_START_SECONDS).OnComplete([activeLook] {
    if (engine::Image* look = activeLook.Get()) look->gameObject.SetActive(false);
  });
}

}  // namespace Orvanta::UI

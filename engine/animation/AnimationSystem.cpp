/*
 * Advances registered animators and legacy animations once per frame, each by scaled or unscaled
 * time as it asks.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/animation/LegacyAnimation.h"

namespace engine {

namespace {

// Snapshot: an animated active flag may enable or disable animators while the list is walked.
template <class T>
void AdvanceAll(const std::vector<Ref<T>>& list, const Time& time) {
  const std::vector<Ref<T>> snapshot = list;
  // An item destroyed or disabled by an earlier one is still in the copy, so it is tested just
  // before its turn.
  for (const Ref<T>& item : snapshot)
    if (item && item->IsActiveAndEnabled())
      item->Advance(item->ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime);
}

}  // namespace

void AnimationSystem::Add(Animator& animator) { AddOnce(animators_, animator); }
void AnimationSystem::Remove(Animator& animator) { RemoveItem(animators_, animator); }
void AnimationSystem::Add(LegacyAnimation& animation) { AddOnce(legacy_, animation); }
void AnimationSystem::Remove(LegacyAnimation& animation) { RemoveItem(legacy_, animation); }

void AnimationSystem::OnAfterRoutines() {
  AdvanceAll(animators_, world_.time);
  // This list is copied only now, so an animation added by an animator above still advances this
  // frame.
  AdvanceAll(legacy_, world_.time);
}

}  // namespace engine

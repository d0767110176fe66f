/*
 * Hides and shows the objects of one piece. Activate gathers the hidden ones, runs their entrances
 * in parallel in one sequence, and after a settling time lowers the close-up camera and reports
 * back.
 */
#include "game/hospital/UpgradeBaseComponent.h"

#include <chrono>
#include <utility>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/hospital/UpgradeAnimationBase.h"
#include "game/utils/TaviCoroutine.h"

namespace Orvanta::Hospital {

void UpgradeBaseComponent::Disable() {
  for (const engine::Ref<engine::SceneObject>& object : activeObjects)
    if (object) object->SetActive(false);
}

void UpgradeBaseComponent::Activate(bool playAnim, std::function<void()> onAnimCompleted) {
  // Objects already showing are left out, so activating a piece again does not replay their
  // entrance.
  std::vector<engine::SceneObject*> hidden;
  for (const engine::Ref<engine::SceneObject>& object : activeObjects)
    if (object && !object->ActiveSelf()) hidden.push_back(object.Get());
  if (playAnim && virtualCamera) virtualCamera->SetPriority(LIVE_PRIORITY);

  engine::SequenceHandle sequence;
  for (engine::SceneObject* object : hidden) {
    UpgradeAnimationBase* animation = object->GetComponent<UpgradeAnimationBase>();
    if (!animation) {
      engine::Log::Debug("Animation Component can not be null!! " + object->name);
      object->SetActive(true);
      continue;
    }
    // Made on the first entrance found, so that a piece without entrances leaves the sequence
    // inactive and settles directly below.
    if (!sequence.IsActive()) sequence = engine::NewSequence();
    // Each entrance sits at time 0 and carries its own delay, so one object's wait does not push
    // back another's.
    sequence.Insert(0.0f, animation->Play(playAnim ? 1.0f : 0.0f));
  }
  if (!playAnim) return;

  // Captures the camera and the callback but not the piece, so settling does not depend on the
  // piece still existing.
  auto settle = [camera = virtualCamera, done = std::move(onAnimCompleted)]() mutable {
    Helpers::CoroutineUtils::TaviCoroutine::Instance().Timer(std::chrono::duration<float>(SETTLE_SECONDS),
                                                             [camera, done = std::move(done)] {
                                                               if (camera) camera->SetPriority(REST_PRIORITY);
                                                               if (done) done();
                                                             });
  };
  // With nothing to animate the piece is already in place: it settles from now.
  if (sequence.IsActive()) sequence.OnComplete(std::move(settle));
  else settle();
}

}  // namespace Orvanta::Hospital

#include "game/hospital/UpgradeBaseComponent.h"

#include <chrono>
#include <utility>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "game/utils/TaviCoroutine.h"

namespace Orvanta::Hospital {

void UpgradeBaseComponent::Disable() {
  for (const engine::Ref<engine::SceneObject>& object : activeObjects)
    if (object) object->SetActive(false);
}

void UpgradeBaseComponent::Activate(bool playAnim, std::function<void()> onAnimCompleted) {
  std::vector<engine::SceneObject*> hidden;
  for (const engine::Ref<engine::SceneObject>& object : activeObjects)
    if (object && !object->ActiveSelf()) hidden.push_back(object.Get());
  if (playAnim && virtualCamera) virtualCamera->SetPriority(LIVE_PRIORITY);
  for (engine::SceneObject* object : hidden) object->SetActive(true);
  if (!playAnim) return;
  Helpers::CoroutineUtils::TaviCoroutine::Instance().Timer(std::chrono::duration<float>(SETTLE_SECONDS),
                                                           [camera = virtualCamera, done = std::move(onAnimCompleted)] {
                                                             if (camera) camera->SetPriority(REST_PRIORITY);
                                                             if (done) done();
                                                           });
}

}  // namespace Orvanta::Hospital

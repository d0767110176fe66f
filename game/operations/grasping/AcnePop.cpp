/*
 * Runs the pimple stage from waiting pulse to completion. OnPrepared starts the pulse;
 * OnInitialised takes the hand from ToolManager, subscribes to it and sends it to the pimple. A
 * touch then stops the pulse and sets isStarted, and each squeeze report resizes the pimple until
 * Pop, whose timer leads to CompleteDelay and Complete. isStarted gates squeezing, and popped
 * keeps later touches from arming it again. OnDisable drops the subscriptions and stops the timer,
 * so a disabled stage is not completed by a late callback.
 */
#include "game/operations/grasping/AcnePop.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/feedback/AudioManager.h"
#include "game/feedback/HapticManager.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"
#include "game/operations/grasping/Acne.h"
#include "game/operations/grasping/AcneHandController.h"
#include "game/tools/ToolManager.h"
#include "game/utils/TaviCoroutine.h"
#include "game/utils/TaviUtils.h"

namespace Orvanta {

Operation::SRules AcnePop::Rules() const {
  return {.kind = KIND,
          .progressFaceAnimations = {{EFaceAnimName::Fear, 0}, {EFaceAnimName::Scream, 0}, {EFaceAnimName::Angry, 0}}};
}

Acne* AcnePop::GetAcne() const {
  const engine::Transform* pimple = acneT.Get();
  return pimple ? pimple->Owner().GetComponent<Acne>() : nullptr;
}

void AcnePop::OnEnable() {
  Operation::OnEnable();
  // Hidden only while the stage is not initialised, so enabling it again during play leaves the
  // hand showing.
  if (engine::SceneObject* hand = staticHand.Get(); hand && !isInitialized) hand->SetActive(false);
  // The flag keeps the handler from being added twice to this static event, and OnDisable removes
  // it only if it was added.
  if (!listensForLevelLoad) LevelManager::OnLevelLoadedEvent.Add(this, &AcnePop::OnlevelLoaded);
  listensForLevelLoad = true;
}

void AcnePop::OnDisable() {
  Operation::OnDisable();
  if (listensForLevelLoad) LevelManager::OnLevelLoadedEvent.Remove(this, &AcnePop::OnlevelLoaded);
  listensForLevelLoad = false;
  StopListeningToHand();
  Helpers::TaviUtils::Stop(completeTimer);
  completeTimer = {};
  // A hidden patient's hand must not go on squeezing.
  if (isInitialized)
    if (AcneHandController* hand = handController.Get()) hand->ResetController();
  isStarted = false;
}

void AcnePop::OnlevelLoaded(const Level& levelData, int, bool) { ShowAcne(levelData.stages); }

void AcnePop::CheckOperationState(const std::vector<EOperationType>& operationTypes) { ShowAcne(operationTypes); }

void AcnePop::ShowAcne(const std::vector<EOperationType>& stages) {
  engine::Transform* pimple = acneT.Get();
  if (!pimple) return;
  pimple->Owner().SetActive(std::find(stages.begin(), stages.end(), KIND) != stages.end());
}

void AcnePop::StartWaiting() {
  Acne* acne = GetAcne();
  if (!acne) return;
  // Copied before the pulse starts, since Acne computes its scale targets from this value.
  acne->acneStartScale = acneStartScale;
  acne->PlayWaitingAnimation();
}

void AcnePop::OnPrepared(Fruit& fruit) {
  StartWaiting();
  fruit.CloseFruit();
}

bool AcnePop::OnInitialised(Fruit&) {
  Acne* acne = GetAcne();
  if (ToolManager* manager = ToolManager::instance.Get()) handController = manager->acneHandController;
  AcneHandController* hand = handController.Get();
  if (!acne || !hand) {
    engine::Log::Error(std::string("AcnePop: ") + gameObject.name +
                       (acne ? " has no hand on the tray" : " has no pimple"));
    // Without a pimple or a hand nothing could ever pop, so the stage completes at once.
    Complete();
    return false;
  }
  popped = false;
  // The pulse may already have been started by OnPrepared, and is not restarted then.
  if (!acne->IsWaitingAnimPlaying()) StartWaiting();
  if (engine::SceneObject* hold = staticHand.Get()) hold->SetActive(true);
  ListenToHand();
  hand->Init(*acneT);
  return true;
}

void AcnePop::ListenToHand() {
  AcneHandController* hand = handController.Get();
  // A non-empty set means the handlers are already in place; adding them again would run each
  // twice per event.
  if (!hand || !toolEvents.Empty()) return;
  toolEvents.Listen(*hand, hand->onTouchBegan, this, &AcnePop::OnTouchBegan);
  toolEvents.Listen(*hand, hand->onSqueeze, this, &AcnePop::OnSqueeze);
}

void AcnePop::StopListeningToHand() { toolEvents.Clear(); }

void AcnePop::OnTouchBegan() {
  Acne* acne = GetAcne();
  if (!acne || !acne->IsWaitingAnimPlaying() || popped) return;
  acne->StopWaitingAnimation();  // every new touch starts the squeeze from the resting size
  isStarted = true;
}

void AcnePop::OnSqueeze(float fingerDist) {
  if (!isStarted) return;
  engine::Transform* pimple = acneT.Get();
  if (!pimple) return;
  engine::Log::Debug("Finger Dist " + std::to_string(fingerDist));
  // t falls from 1 at SQUEEZE_START to 0 at SQUEEZE_FULL. At distance 0.075 it is 0.5, so a
  // resting 0.4 gives a scale of 0.4 + 0.5 * 0.6 = 0.7.
  const float t = std::clamp((fingerDist - SQUEEZE_FULL) / (SQUEEZE_START - SQUEEZE_FULL), 0.0f, 1.0f);
  const float scale = acneStartScale + (1.0f - t) * (1.0f - acneStartScale);
  pimple->SetLocalScale(engine::Vec3(scale));
  const float now = GetWorld().time.time;
  // The distance doubles as the gap in seconds: 0.09 s at 0.09 away, 0.06 s at 0.06, so the pulses
  // quicken as the hand nears.
  if (now - lastHapticTime > std::max(MIN_HAPTIC_INTERVAL, fingerDist)) {
    lastHapticTime = now;
    HapticManager::MediumImpact();
  }
  if (t <= 0.0f) Pop();
}

void AcnePop::Pop() {
  // With this cleared, OnSqueeze ignores later reports, so the pop can't repeat.
  isStarted = false;
  popped = true;
  if (AcneHandController* hand = handController.Get()) hand->DisableHand();
  if (Acne* acne = GetAcne()) acne->PopIt();
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayAudio(AudioType::Pop, false);
  HapticManager::HeavyImpact();
  completeTimer = Helpers::CoroutineUtils::TaviCoroutine::Instance().Timer(std::chrono::duration<float>(COMPLETE_DELAY),
                                                                           [self = engine::Ref<AcnePop>(this)] {
                                                                             if (self) self->CompleteDelay();
                                                                           });
}

void AcnePop::CompleteDelay() {
  completeTimer = {};
  // The stage may have stopped being initialised during the delay, and is then left alone.
  if (isInitialized) Complete();
}

void AcnePop::OnCompleted() {
  if (engine::SceneObject* hold = staticHand.Get()) hold->SetActive(false);
  if (AcneHandController* hand = handController.Get()) hand->ResetController();
  StopListeningToHand();
}

}  // namespace Orvanta

/*
 * Drives one stage of a level from set-up to completion and leaves the tool work to virtual hooks.
 * A first stage can be prepared early and then waits for the level start, which leads into Init;
 * other stages enter Init directly. The flags isPrepared, isInitialized and isStarted record how
 * far the stage has come, and Complete clears them all. Start, camera change and completion are
 * reported through LevelManager's static events, while faces and arms are played on the owner.
 */
#include "game/level/Operation.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "game/level/Fruit.h"
#include "game/level/LevelManager.h"

namespace Orvanta {

void Operation::Prepare(Fruit& fruit) {
  const SRules rules = Rules();
  type = rules.kind;
  // Set before the start animations at the end, which reach the patient through owner and would
  // otherwise play on nobody.
  owner = fruit;
  isPrepared = true;
  AddDefaultAnimations();
  SetProgressAnim(rules);
  OnPrepared(fruit);
  ListenForLevelStart();
  PlayStartAnimations();
}

void Operation::Init(Fruit& fruit) {
  if (isInitialized) return;
  const SRules rules = Rules();
  type = rules.kind;
  // A prepared stage already has its lists filled and its start animations played. Adding the
  // entries again would double them in the lists.
  const bool wasPrepared = isPrepared;
  if (!wasPrepared) AddDefaultAnimations();
  owner = fruit;
  ChangeCamera();
  // Set before OnInitialised, so that a Complete called from inside it leaves the flag false and
  // the check below can tell.
  isInitialized = true;
  if (!wasPrepared) {
    SetProgressAnim(rules);
    PlayStartAnimations();
  }
  const bool hasWork = OnInitialised(fruit);
  if (!isInitialized) return;  // it could not be played and completed during its set-up
  LevelManager::OnOperationStart.Raise(type);
  // The flag is read again because a handler of the start event may have completed the stage; a
  // second Complete would report the same stage twice.
  if (!hasWork && isInitialized) Complete();
}

void Operation::ChangeCamera() {
  if (engine::VirtualCamera* camera = opCamera.Get()) LevelManager::OnCameraChange.Raise(type, *camera);
}

void Operation::CheckOperationState(const std::vector<EOperationType>&) {}

void Operation::Complete() {
  // The flags go down before the hook and the event, so their handlers find the stage dormant, and
  // an Init made from there is not ignored.
  isInitialized = false;
  isPrepared = false;
  isStarted = false;
  StopListeningForLevelStart();
  // Without this, a tool still on its way in would start work on a stage that is over.
  toolArrival.Kill();
  OnCompleted();
  const bool releasesOwner = Rules().releasesOwner;
  LevelManager::OnOperationComplete.Raise(type);
  // After the raise: the patient's answer still plays this stage's end animation on it.
  if (releasesOwner) owner.Reset();
}

void Operation::AfterToolArrives(float seconds, std::function<void()> then) {
  toolArrival.Kill();
  toolArrival = engine::NewSequence().AppendInterval(seconds).OnComplete(
      [self = engine::Ref<Operation>(this), then = std::move(then)] {
        // The reference is tested when the wait ends, since `then` may use the operation through a
        // bare pointer, as BandAid's does.
        if (self) then();
      });
}

void Operation::AddDefaultAnimations() {
  onStartFaceAnimations.push_back({EFaceAnimName::Idle, 1});
  onStartFaceAnimations.push_back({EFaceAnimName::Idle, 2});
  onEndFaceAnimations.push_back({EFaceAnimName::HearthEye, 0});
  onEndFaceAnimations.push_back({EFaceAnimName::Idle, 0});
  // Variant 1 twice, so that it comes up twice as often as variant 0.
  onStartArmAnimations.push_back({EArmAnimName::Idle, 0, EArmAnimName::Idle, 0});
  // With these three entries a draw gives variant 0 one time in three and variant 1 two times in
  // three.
  onStartArmAnimations.push_back({EArmAnimName::Idle, 1, EArmAnimName::Idle, 1});
  onStartArmAnimations.push_back({EArmAnimName::Idle, 1, EArmAnimName::Idle, 1});
}

void Operation::SetProgressAnim(const SRules& rules) {
  onProgressFaceAnimations.insert(onProgressFaceAnimations.end(), rules.progressFaceAnimations.begin(),
                                  rules.progressFaceAnimations.end());
}

void Operation::ListenForLevelStart() {
  // Both Prepare and OnEnable ask for the handler; the flag keeps it added once, so that one
  // Remove is enough.
  if (listensForLevelStart) return;
  LevelManager::OnLevelStartEvent.Add(this, &Operation::OnLevelStarted);
  listensForLevelStart = true;
}

void Operation::StopListeningForLevelStart() {
  if (!listensForLevelStart) return;
  LevelManager::OnLevelStartEvent.Remove(this, &Operation::OnLevelStarted);
  listensForLevelStart = false;
}

// The handler stays attached after this call, until completion or disabling. A further level start
// during play is harmless because Init returns at once while initialised.
void Operation::OnLevelStarted() {
  if (Fruit* fruit = owner.Get()) Init(*fruit);
}

void Operation::OnEnable() {
  // A prepared stage whose patient was hidden and shown again still waits for the level start.
  if (isPrepared && !isInitialized) ListenForLevelStart();
}

void Operation::OnDisable() {
  StopListeningForLevelStart();
  toolArrival.Kill();
}

void Operation::PlayFace(const std::vector<SFaceAnim>& list) {
  if (list.empty()) return;
  // The list size is passed as the upper bound, so the draw relies on Range leaving that bound
  // out: three entries give index 0, 1 or 2.
  const SFaceAnim anim = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  if (Fruit* fruit = owner.Get()) fruit->SetFaceAnimation(anim);
}

void Operation::PlayArm(const std::vector<SArmAnim>& list) {
  if (list.empty()) return;
  const SArmAnim anim = list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
  if (Fruit* fruit = owner.Get()) fruit->SetArmAnimation(anim);
}

void Operation::PlayStartFaceAnimation() { PlayFace(onStartFaceAnimations); }
void Operation::PlayProgressFaceAnimation() { PlayFace(onProgressFaceAnimations); }
void Operation::PlayEndFaceAnimation() { PlayFace(onEndFaceAnimations); }
void Operation::PlayStartArmAnimation() { PlayArm(onStartArmAnimations); }
void Operation::PlayProgressArmAnimation() { PlayArm(onProgressArmAnimations); }
void Operation::PlayEndArmAnimation() { PlayArm(onEndArmAnimations); }

void Operation::PlayStartAnimations() {
  PlayStartFaceAnimation();
  PlayStartArmAnimation();
}

void Operation::PlayProgressAnimations() {
  PlayProgressFaceAnimation();
  PlayProgressArmAnimation();
}

void Operation::PlayProgressFaceAnimation(int index) {
  // An index outside the list leaves the patient's present face as it is.
  if (index < 0 || index >= static_cast<int>(onProgressFaceAnimations.size())) return;
  if (Fruit* fruit = owner.Get()) fruit->SetFaceAnimation(onProgressFaceAnimations[static_cast<size_t>(index)]);
}

}  // namespace Orvanta

#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"
#include "game/vocabulary/EOperationType.h"
#include "game/vocabulary/SArmAnim.h"
#include "game/vocabulary/SFaceAnim.h"

namespace engine {
class VirtualCamera;
}

namespace Orvanta {

class Fruit;

// Base of every operation minigame. A patient carries one operation component per stage kind it
// can play; the components stay dormant until the patient selects one.
//
// Life of a stage: dormant -> prepared (first stage only, waiting for the level start) ->
// initialised (camera switched, tool active) -> started (the player works) -> completed (all flags
// clear again). The base runs the steps every kind shares and asks the kind for the rest:
//  - Rules(): its stage kind, its progress face animations and two switches.
//  - Prepare: kind and owner, default and progress animations, OnPrepared (its scene set-up), then
//    the wait for the level start (which calls Init) and a start face and arm animation.
//  - Init (ignored while initialised): kind and owner, the camera switch; when never prepared the
//    animation lists and a start face and arm animation; OnInitialised (its tool); then
//    LevelManager::OnOperationStart(kind). OnInitialised returns false
//    when there is nothing to do, which completes the stage right after its start; a stage that
//    cannot be played calls Complete() there instead and reports no start.
//  - While playing: the kind sets isStarted once the player's work is under way (often through
//    AfterToolArrives, which holds work back while its tool comes in); its touch handlers call
//    PlayProgressAnimations on touch down and PlayStartAnimations on lift.
//  - Complete: clears the flags, stops waiting for the level start and for the tool, OnCompleted
//    (its tool back, its handlers off), then LevelManager::OnOperationComplete(kind).
//  - OnDisable: kinds that override it call Operation::OnDisable and undo their tool hooks;
//    kinds overriding OnEnable call Operation::OnEnable.
// A kind is found on the patient through Fruit::RegisterOperation.
class Operation : public engine::Component {
 public:
  // What sets one stage kind apart in the steps every kind shares.
  struct SRules {
    EOperationType kind = EOperationType::Waiting;
    std::vector<SFaceAnim> progressFaceAnimations;  // the patient's faces while the tool works
    bool releasesOwner = false;                     // the slicing stage lets go of its patient once complete
  };

  engine::Ref<engine::VirtualCamera> opCamera;

  void Prepare(Fruit& owner);
  void Init(Fruit& owner);
  // Called on every operation of the patient with the level's stages when the patient is initialised.
  virtual void CheckOperationState(const std::vector<EOperationType>& operationTypes);

  // One entry drawn at random from the list and passed to the patient; an empty list does nothing.
  void PlayStartFaceAnimation();
  void PlayProgressFaceAnimation();
  void PlayProgressFaceAnimation(int index);  // that entry, without a draw
  void PlayEndFaceAnimation();
  void PlayStartArmAnimation();
  void PlayProgressArmAnimation();
  void PlayEndArmAnimation();

  EOperationType GetOperationType() const { return type; }
  bool IsPrepared() const { return isPrepared; }
  bool IsInitialized() const { return isInitialized; }
  bool IsStarted() const { return isStarted; }
  Fruit* GetOwner() const { return owner.Get(); }

  const std::vector<SFaceAnim>& StartFaceAnimations() const { return onStartFaceAnimations; }
  const std::vector<SFaceAnim>& ProgressFaceAnimations() const { return onProgressFaceAnimations; }
  const std::vector<SFaceAnim>& EndFaceAnimations() const { return onEndFaceAnimations; }
  const std::vector<SArmAnim>& StartArmAnimations() const { return onStartArmAnimations; }
  const std::vector<SArmAnim>& ProgressArmAnimations() const { return onProgressArmAnimations; }
  const std::vector<SArmAnim>& EndArmAnimations() const { return onEndArmAnimations; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The kind's own part of the shared steps.
  virtual SRules Rules() const = 0;
  virtual void OnPrepared(Fruit&) {}
  virtual bool OnInitialised(Fruit&) { return true; }
  virtual void OnCompleted() {}

  // Raises LevelManager::OnCameraChange(type, opCamera) when the operation has a camera.
  virtual void ChangeCamera();
  void Complete();

  // A start (calm) or progress (tool at work) face and arm animation: the patient's answer to the
  // tool lifting or touching down.
  void PlayStartAnimations();
  void PlayProgressAnimations();
  // Runs `then` once the tool has had `seconds` to come in; a later call replaces the wait, and
  // completion or disabling drops it.
  void AfterToolArrives(float seconds, std::function<void()> then);

  std::vector<SFaceAnim> onProgressFaceAnimations;
  engine::Ref<Fruit> owner;
  EOperationType type = EOperationType::Waiting;
  bool isInitialized = false;
  bool isPrepared = false;
  bool isStarted = false;

 private:
  void AddDefaultAnimations();
  void SetProgressAnim(const SRules& rules);
  // The start handler of a prepared first stage: the level start initialises it.
  void ListenForLevelStart();
  void StopListeningForLevelStart();
  void OnLevelStarted();
  void PlayFace(const std::vector<SFaceAnim>& list);
  void PlayArm(const std::vector<SArmAnim>& list);

  std::vector<SFaceAnim> onStartFaceAnimations;
  std::vector<SFaceAnim> onEndFaceAnimations;
  std::vector<SArmAnim> onStartArmAnimations;
  std::vector<SArmAnim> onProgressArmAnimations;
  std::vector<SArmAnim> onEndArmAnimations;
  bool listensForLevelStart = false;
  engine::SequenceHandle toolArrival;
};

}  // namespace Orvanta

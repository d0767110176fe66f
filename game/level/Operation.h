#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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
// clear again). The contract every subclass follows:
//  1. Prepare: set `type`; call Operation::Prepare; fill onProgressFaceAnimations; its own scene
//     set-up; ListenForLevelStart() (the level start then calls Init); play a start face and a
//     start arm animation.
//  2. Init: return at once when isInitialized; set `type`; call Operation::Init (switches the
//     camera); when the stage was not prepared, fill the progress list and play the start
//     animations; set up its tool; raise LevelManager::OnOperationStart(type).
//  3. While playing: on touch down with the tool, a progress face and arm animation (and
//     isStarted = true); on lift, a start face and arm animation.
//  4. Complete: call Operation::Complete (clears the flags, stops listening for the level start);
//     send the tool back; remove its own handlers; raise LevelManager::OnOperationComplete(type).
//  5. OnDisable: call Operation::OnDisable (stops listening for the level start); undo the tool
//     hooks when isStarted. Subclasses overriding OnEnable call Operation::OnEnable.
// A new operation kind is found on the patient through Fruit::RegisterOperation.
class Operation : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> opCamera;

  virtual void Prepare(Fruit& owner);
  virtual void Init(Fruit& owner);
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
  // Raises LevelManager::OnCameraChange(type, opCamera) when the operation has a camera.
  virtual void ChangeCamera();
  virtual void Complete();

  // The start handler of a prepared first stage: the level start initialises it.
  void ListenForLevelStart();
  void StopListeningForLevelStart();

  std::vector<SFaceAnim> onProgressFaceAnimations;
  engine::Ref<Fruit> owner;
  EOperationType type = EOperationType::Waiting;
  bool isInitialized = false;
  bool isPrepared = false;
  bool isStarted = false;

 private:
  void AddDefaultAnimations();
  void OnLevelStarted();
  void PlayFace(const std::vector<SFaceAnim>& list);
  void PlayArm(const std::vector<SArmAnim>& list);

  std::vector<SFaceAnim> onStartFaceAnimations;
  std::vector<SFaceAnim> onEndFaceAnimations;
  std::vector<SArmAnim> onStartArmAnimations;
  std::vector<SArmAnim> onProgressArmAnimations;
  std::vector<SArmAnim> onEndArmAnimations;
  bool listensForLevelStart = false;
};

}  // namespace Orvanta

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "game/vocabulary/AudioType.h"
#include "game/vocabulary/EOperationType.h"
#include "game/vocabulary/SArmAnim.h"
#include "game/vocabulary/SFaceAnim.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace Orvanta {

class Operation;

// The patient at the root of every patient template. It walks the level's stages: prepares the
// first while the start menu shows, initialises every later one a second after the previous one
// completed, and tells the level manager when the last one is done.
class Fruit : public engine::Component {
 public:
  // Finds the operation component that plays one stage kind on the patient's object.
  using OperationFinder = std::function<Operation*(const engine::SceneObject&)>;

  Orvanta::AudioType AudioType =
      Orvanta::AudioType::DomatesKesme;  // the cue played while the scalpel cuts this patient
  engine::Vec3 initialAngle{0.0f};       // degrees, applied each time the patient is shown
  engine::Vec3 positionOffset{0.0f};     // added to the position each time the patient is shown
  engine::Ref<engine::SkinnedMeshRenderer> fruitSkinnedMesh;
  engine::Ref<engine::SkinnedMeshRenderer> stitchesMesh;
  engine::Ref<engine::SceneObject> glasses;  // a patient wearing them keeps its eyes closed until the start

  // The patient's face and arms: FaceExpressionHandler::ListenTo and ArmHandler::ListenTo connect
  // the handlers when the patient is built.
  engine::Event<SFaceAnim> onSetFaceAnimation;
  engine::Event<SArmAnim> onSetArmAnimation;
  engine::Event<> onOpenEyes;
  engine::Event<> onCloseEyes;

  // Requests to the sound player and the ad rules: the stage-success cue (not looped) and the
  // interstitial between stages (one-based level, stages done, placement "stage_complete").
  static inline engine::Event<> OnStageSuccessCue;
  static inline engine::Event<int, int, const std::string&> OnInterstitialRequest;
  static void ClearStaticEvents();

  // The stage-kind table: which component plays each kind. Each operation registers its kind once,
  // for example Fruit::RegisterOperation<Slice>(EOperationType::Slice).
  template <class T>
  static void RegisterOperation(EOperationType kind) {
    RegisterOperation(kind, [](const engine::SceneObject& object) -> Operation* { return object.GetComponent<T>(); });
  }
  static void RegisterOperation(EOperationType kind, OperationFinder finder);
  static void ClearOperationTable();

  // Called once by the level manager right after the patient is copied; prepares the first stage.
  void Init(const std::vector<EOperationType>& operationTypes);
  int GetCurrentOperationNumber() const { return operationNumber; }
  Operation* GetCurrentOperation() const { return currentOperation.Get(); }
  const std::vector<EOperationType>& GetOperationTypes() const { return operationTypes; }

  // Closes every visible cut: body and stitches blend shape 0 to 0, stitches "_Opacity" to 0.
  void CloseFruit();
  void SetFaceAnimation(SFaceAnim faceAnim);
  void SetArmAnimation(SArmAnim armAnim);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void InitOperation(EOperationType type);
  engine::Routine InitOperation(EOperationType type, float time);
  void GetNextState(EOperationType type);
  engine::Routine DisplayInterstitial();
  void ShowConffetti();
  void OnLevelStarted();

  std::vector<EOperationType> operationTypes;
  engine::Ref<Operation> currentOperation;
  int operationNumber = 0;
};

}  // namespace Orvanta

/*
 * Runs one patient through its list of stages. Init stores the list and prepares stage 0. From
 * then on each OnOperationComplete event enters GetNextState, which either schedules the next
 * stage or reports the level complete. operationNumber is the shared state: it is the index of the
 * stage in play and, once raised after a completion, the count of stages done. Operations are
 * looked up in a static table that has to be filled by RegisterOperation before Init runs,
 * otherwise the level is refused.
 */
#include "game/level/Fruit.h"

#include <array>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/publisher/Publisher.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/level/LevelManager.h"
#include "game/level/Operation.h"
#include "game/vocabulary/Constants.h"

namespace Orvanta {

namespace {

// Both delays count from the same completion, so the interstitial request goes out at 0.5 s,
// halfway through the pause before the next stage at 1 s.
constexpr float NEXT_STAGE_DELAY = 1.0f;
constexpr float INTERSTITIAL_DELAY = 0.5f;
constexpr float CONFETTI_HEIGHT = 1.2f;
constexpr float LEVEL_SHADOW_DISTANCE = 12.0f;
constexpr float HOSPITAL_SHADOW_DISTANCE = 30.0f;

// Being a function-local static, the table is built on first use, so registration works even from
// the initialisers of other statics. The index is the numeric value of the kind.
std::array<Fruit::OperationFinder, OPERATION_TYPE_COUNT>& OperationTable() {
  static std::array<Fruit::OperationFinder, OPERATION_TYPE_COUNT> table;
  return table;
}

// Guards every use of a kind as a table index: a value outside the range would read or write past
// the array.
bool IsOperationKind(EOperationType kind) {
  const int value = static_cast<int>(kind);
  return value >= 1 && value < OPERATION_TYPE_COUNT;  // Waiting has no operation
}

}  // namespace

void Fruit::ClearStaticEvents() {
  OnStageSuccessCue.Clear();
  OnInterstitialRequest.Clear();
}

// A kind out of range is ignored, and registering a kind again replaces its earlier finder.
void Fruit::RegisterOperation(EOperationType kind, OperationFinder finder) {
  if (!IsOperationKind(kind)) return;
  OperationTable()[static_cast<size_t>(kind)] = std::move(finder);
}

// Empties the slots but keeps the table; InitOperation treats an empty slot as a kind without an
// operation.
void Fruit::ClearOperationTable() {
  for (OperationFinder& finder : OperationTable()) finder = nullptr;
}

// Only the start event is attached here. Completions are attached in Init, once there is a stage
// list to walk.
void Fruit::Awake() { LevelManager::OnLevelStartEvent.Add(this, &Fruit::OnLevelStarted); }

void Fruit::OnDestroy() {
  LevelManager::OnLevelStartEvent.Remove(this, &Fruit::OnLevelStarted);
  LevelManager::OnOperationComplete.Remove(this, &Fruit::GetNextState);
}

// The rotation is set outright, but the offset is added to wherever the object stands, so the
// object must be on its spawn point before it is shown.
void Fruit::OnEnable() {
  transform.SetRotation(engine::Euler(initialAngle));
  transform.SetPosition(transform.Position() + positionOffset);
  if (engine::SceneObject* worn = glasses.Get()) {
    onCloseEyes.Raise();
    worn->SetActive(true);
  }
  GetWorld().Service<engine::RenderSettings>().shadowDistance = LEVEL_SHADOW_DISTANCE;
}

void Fruit::OnDisable() { GetWorld().Service<engine::RenderSettings>().shadowDistance = HOSPITAL_SHADOW_DISTANCE; }

// An empty list changes nothing and attaches no completion handler. LevelManager calls this while
// it is loading, so a refusal caused by the first stage is stored there and announced only after
// the level-loaded event.
void Fruit::Init(const std::vector<EOperationType>& types) {
  if (types.empty()) {
    engine::Log::Error("Fruit: " + gameObject.name + " has no stages");
    return;
  }
  if (engine::SkinnedMeshRenderer* body = fruitSkinnedMesh.Get()) body->gameObject.layer = Constants::FRUIT_LAYER;
  // Each operation on the patient sees the full stage list before the first one is prepared.
  for (Operation* operation : gameObject.GetComponents<Operation>()) operation->CheckOperationState(types);
  operationTypes = types;
  operationNumber = 0;
  InitOperation(operationTypes[0]);
  LevelManager::OnOperationComplete.Remove(this, &Fruit::GetNextState);  // once, even if Init runs again
  LevelManager::OnOperationComplete.Add(this, &Fruit::GetNextState);
}

void Fruit::InitOperation(EOperationType type) {
  // A kind the patient cannot play selects no operation, rather than replaying the previous one.
  const OperationFinder& finder =
      IsOperationKind(type) ? OperationTable()[static_cast<size_t>(type)] : OperationFinder();
  // An invalid kind, an empty slot and a finder that finds no component all end as a null
  // operation, handled just below.
  currentOperation = finder ? finder(gameObject) : nullptr;
  Operation* operation = currentOperation.Get();
  if (!operation) {
    const std::string why = "Fruit: " + gameObject.name + " has no operation for stage " + ToString(type);
    engine::Log::Error(why);
    // A stage that cannot be played ends the level as refused, so the player can leave it.
    if (LevelManager* manager = LevelManager::instance.Get()) manager->RefuseLevel(why);
    return;
  }
  // Stage 0 is only prepared, because the start menu is still showing; later stages begin at once.
  // This relies on GetNextState raising operationNumber before it schedules a stage.
  if (operationNumber == 0) {
    engine::Log::Debug("Fruit: " + gameObject.name + " Prepared operation:" + ToString(type));
    operation->Prepare(*this);
  } else {
    operation->Init(*this);
  }
  // The id is level index * 1000 + stage + 1001: level 0, stage 0 gives 1001, and level 2, stage 1
  // gives 3002.
  if (LevelManager* manager = LevelManager::instance.Get())
    engine::Publisher::Analytics().LevelStarted(manager->GetLevelIdForAnalytics(operationNumber));
  engine::Log::Debug("Fruit: " + gameObject.name + " Started Operation: " + ToString(type));
}

engine::Routine Fruit::InitOperation(EOperationType type, float time) {
  co_await engine::WaitSeconds{time};
  InitOperation(type);
}

// With three stages, the completions at operationNumber 0 and 1 schedule stages 1 and 2. The one
// at 2 ends the level and leaves the number at 3, so a further completion is ignored.
void Fruit::GetNextState(EOperationType type) {
  const int stageCount = static_cast<int>(operationTypes.size());
  if (operationNumber >= stageCount) {
    // Every stage is already done: a late completion must not run past the stage list.
    engine::Log::Warning("Fruit: " + gameObject.name + " ignored a completion after its last stage: " + ToString(type));
    return;
  }
  OnStageSuccessCue.Raise();
  engine::Log::Debug("Fruit: " + gameObject.name + " Finished Operation: " + ToString(type));
  LevelManager* manager = LevelManager::instance.Get();
  if (manager) engine::Publisher::Analytics().LevelSucceeded(manager->GetLevelIdForAnalytics(operationNumber));

  // Built before operationNumber goes up, so the log names the stage just finished and not the
  // next one.
  const std::string finishedLine =
      "Fruit: " + gameObject.name + " Finished Operation Number: " + std::to_string(operationNumber);
  if (operationNumber + 1 == stageCount) {
    engine::Log::Debug(finishedLine);
    if (Operation* operation = currentOperation.Get()) operation->PlayEndFaceAnimation();
    // Raised before LevelComplete, whose events run other handlers: a completion arriving from one
    // of them meets the guard at the top and cannot end the level twice.
    ++operationNumber;
    if (manager) manager->LevelComplete();
    return;
  }
  ShowConffetti();
  engine::Log::Debug(finishedLine);
  ++operationNumber;
  StartRoutine(DisplayInterstitial());
  // The index is in range: the last-stage case has returned above, so at least one stage remains
  // after the increment.
  StartRoutine(InitOperation(operationTypes[static_cast<size_t>(operationNumber)], NEXT_STAGE_DELAY));
}

// operationNumber has already gone up, so it holds the stages done: after the first stage of level
// index 4 the request carries 5 and 1.
engine::Routine Fruit::DisplayInterstitial() {
  co_await engine::WaitSeconds{INTERSTITIAL_DELAY};
  if (LevelManager* manager = LevelManager::instance.Get())
    OnInterstitialRequest.Raise(LevelManager::NextLevelNumber(manager->GetLevelId()), operationNumber,
                                "stage_complete");
}

// Places the confetti where the ray through the centre of the screen meets a level plane at
// CONFETTI_HEIGHT. Without a main camera, or when the ray misses the plane, it appears at the
// world origin.
void Fruit::ShowConffetti() {
  LevelManager* manager = LevelManager::instance.Get();
  if (!manager || manager->operationEndParticle.empty()) return;
  engine::World& world = GetWorld();
  if (!world.HasPrefab(manager->operationEndParticle)) {
    engine::Log::Warning("Fruit: no confetti template " + manager->operationEndParticle);
    return;
  }
  const engine::Vec3 position = transform.Position();
  // The normal points straight up, so only the height matters; the patient's x and z merely name a
  // point on the plane.
  const engine::Plane plane(engine::Vec3(0.0f, 1.0f, 0.0f), engine::Vec3(position.x, CONFETTI_HEIGHT, position.z));
  engine::Vec3 point(0.0f);
  if (engine::Camera* camera = engine::Camera::Main(world)) {
    const engine::Ray ray = camera->ViewportPointToRay(engine::Vec2(0.5f, 0.5f));
    if (float enter = 0.0f; plane.Raycast(ray, enter)) point = ray.GetPoint(enter);
  }
  engine::SceneObject& confetti = world.Instantiate(manager->operationEndParticle, point);
  confetti.SetActive(true);
}

// Undoes what OnEnable did for a patient with glasses. One without them has had no eyes closed, so
// it also skips the start face animation.
void Fruit::OnLevelStarted() {
  engine::SceneObject* worn = glasses.Get();
  if (!worn) return;
  onOpenEyes.Raise();
  if (Operation* operation = currentOperation.Get()) operation->PlayStartFaceAnimation();
  worn->SetActive(false);
}

void Fruit::CloseFruit() {
  if (engine::SkinnedMeshRenderer* body = fruitSkinnedMesh.Get()) body->SetBlendShapeWeight(0, 0.0f);
  if (engine::SkinnedMeshRenderer* stitches = stitchesMesh.Get()) {
    stitches->SetBlendShapeWeight(0, 0.0f);
    if (const auto& material = stitches->SharedMaterial()) material->SetFloat("_Opacity", 0.0f);
  }
}

void Fruit::SetFaceAnimation(SFaceAnim faceAnim) { onSetFaceAnimation.Raise(faceAnim); }

void Fruit::SetArmAnimation(SArmAnim armAnim) { onSetArmAnimation.Raise(armAnim); }

}  // namespace Orvanta

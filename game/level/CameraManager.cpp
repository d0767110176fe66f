/*
 * Drives the operating table view from the level manager's static events. The brain and the
 * cameras are switched on and off as components, while priorities decide which virtual camera the
 * brain picks. MakeLive gives a virtual camera the top priority, and currentCamera remembers it so
 * that the next call can demote it. The end camera comes on through a delayed routine, whose
 * handle is kept so that a new level or the hospital can cancel it.
 */
#include "game/level/CameraManager.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/level/LevelManager.h"

using Orvanta::LevelManager;

namespace {

void SetPriority(engine::VirtualCamera* camera, int priority) {
  if (camera) camera->SetPriority(priority);
}

void Switch(engine::Component* component, bool enabled) {
  if (component) component->SetEnabled(enabled);
}

}  // namespace

void CameraManager::Awake() {
  LevelManager::OnMetaGameLoaded.Add(this, &CameraManager::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Add(this, &CameraManager::OnLevelLoaded);
  LevelManager::OnCameraChange.Add(this, &CameraManager::OnCameraChange);
  LevelManager::OnLevelCompleteEvent.Add(this, &CameraManager::OnLevelComplete);
}

// Mirrors Awake: the events are static and outlive this component, so a handler left attached
// would be called on a destroyed object.
void CameraManager::OnDestroy() {
  LevelManager::OnMetaGameLoaded.Remove(this, &CameraManager::OnMetaGameLoaded);
  LevelManager::OnLevelLoadedEvent.Remove(this, &CameraManager::OnLevelLoaded);
  LevelManager::OnCameraChange.Remove(this, &CameraManager::OnCameraChange);
  LevelManager::OnLevelCompleteEvent.Remove(this, &CameraManager::OnLevelComplete);
}

void CameraManager::OnMetaGameLoaded() {
  Switch(inGameBrain.Get(), false);
  Switch(mainCamera.Get(), false);
  // The hospital has its own camera: the end camera of the level left behind goes too, and one
  // still waiting to join in must not turn up over the hospital.
  SetEndGameCamera(false);
  SetPriority(mainVirtualCamera.Get(), OUT_OF_PLAY_PRIORITY);
  SetPriority(endVirtualCamera.Get(), OUT_OF_PLAY_PRIORITY);
}

void CameraManager::OnLevelLoaded(const Orvanta::Level&, int, bool) {
  Switch(inGameBrain.Get(), true);
  Switch(mainCamera.Get(), true);
  SetEndGameCamera(false);
  MakeLive(mainVirtualCamera.Get());
}

void CameraManager::OnCameraChange(Orvanta::EOperationType, engine::VirtualCamera& camera) {
  // While the hospital is shown the operating table is not filmed.
  const engine::CameraBrain* brain = inGameBrain.Get();
  // A missing brain counts as a switched-off one: the request is dropped, not kept for later.
  if (!brain || !brain->Enabled()) return;
  MakeLive(&camera);
}

void CameraManager::OnLevelComplete(int, const std::vector<Orvanta::LevelCompleteReward>&) {
  MakeLive(endVirtualCamera.Get());
  // A second completion within the delay replaces the waiting routine, so at most one is pending.
  CancelEndGameCamera();
  endGameCameraRoutine = StartRoutine(ShowEndGameCameraLater());
}

void CameraManager::MakeLive(engine::VirtualCamera* camera) {
  if (!camera) return;
  // Demote first, then raise: a camera made live twice goes 11, 9, 11 and stays on top, while the
  // other order would leave it at 9.
  SetPriority(currentCamera.Get(), STANDBY_PRIORITY);
  SetPriority(camera, LIVE_PRIORITY);
  currentCamera = camera;
}

void CameraManager::SetEndGameCamera(bool enabled) {
  CancelEndGameCamera();
  Switch(endGameCamera.Get(), enabled);
}

void CameraManager::CancelEndGameCamera() {
  StopRoutine(endGameCameraRoutine);
  endGameCameraRoutine = {};
}

engine::Routine CameraManager::ShowEndGameCameraLater() {
  co_await engine::WaitSeconds{END_CAMERA_DELAY};
  // The wait is over, so a later cancel finds no routine to stop.
  endGameCameraRoutine = {};
  Switch(endGameCamera.Get(), true);
}

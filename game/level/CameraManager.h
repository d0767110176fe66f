#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/level/Level.h"
#include "game/vocabulary/EOperationType.h"
#include "game/vocabulary/LevelCompleteReward.h"

namespace engine {
class Camera;
class CameraBrain;
class VirtualCamera;
}  // namespace engine

// Frames the operating table: the main view of the patient when a level loads, each operation's
// own camera as its stage begins, the end view when the level is complete. The brain always shows
// the virtual camera of highest priority; the game camera is off while the hospital is shown.
class CameraManager : public engine::Component {
 public:
  static constexpr int LIVE_PRIORITY = 11;
  static constexpr int STANDBY_PRIORITY = 9;
  static constexpr int OUT_OF_PLAY_PRIORITY = 0;
  static constexpr float END_CAMERA_DELAY = 1.0f;  // seconds from completion to the end camera

  engine::Ref<engine::CameraBrain> inGameBrain;
  engine::Ref<engine::Camera> mainCamera;     // renders the operating table
  engine::Ref<engine::Camera> endGameCamera;  // joins in at the end of a level
  engine::Ref<engine::VirtualCamera> mainVirtualCamera;
  engine::Ref<engine::VirtualCamera> endVirtualCamera;

  engine::VirtualCamera* CurrentCamera() const { return currentCamera.Get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnMetaGameLoaded();
  void OnLevelLoaded(const Orvanta::Level& level, int levelNumber, bool isVIP);
  void OnCameraChange(Orvanta::EOperationType type, engine::VirtualCamera& camera);
  void OnLevelComplete(int levelNumber, const std::vector<Orvanta::LevelCompleteReward>& rewards);

  void MakeLive(engine::VirtualCamera* camera);
  void SetEndGameCamera(bool enabled);
  void CancelEndGameCamera();
  engine::Routine ShowEndGameCameraLater();

  engine::Ref<engine::VirtualCamera> currentCamera;
  engine::RoutineHandle endGameCameraRoutine;
};

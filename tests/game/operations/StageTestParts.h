#pragma once
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "game/level/LevelManager.h"
#include "game/tools/ToolManager.h"
#include "game/vocabulary/EOperationType.h"

// What every stage test's world starts with: a journal of the stage's start and completion, the
// main camera and the tool manager looking through it.
namespace stagetest {

// "start <Kind>" and "complete <Kind>" lines, as the stage raises them.
inline void JournalStageEvents(std::vector<std::string>& journal) {
  Orvanta::LevelManager::OnOperationStart.Add(
      [&journal](Orvanta::EOperationType t) { journal.push_back("start " + Orvanta::ToString(t)); });
  Orvanta::LevelManager::OnOperationComplete.Add(
      [&journal](Orvanta::EOperationType t) { journal.push_back("complete " + Orvanta::ToString(t)); });
}

inline engine::Camera& AddMainCamera(engine::World& world, engine::Vec3 at, engine::Vec3 lookAt) {
  engine::SceneObject& object = world.CreateObject("Main Camera");
  object.tag = "MainCamera";
  object.transform.SetPosition(at);
  object.transform.LookAt(lookAt);
  return object.AddComponent<engine::Camera>();
}

inline Orvanta::ToolManager& AddToolManager(engine::World& world, engine::Camera& camera) {
  engine::SceneObject& tools = world.CreateObject("ToolManager");
  tools.SetActive(false);
  Orvanta::ToolManager& manager = tools.AddComponent<Orvanta::ToolManager>();
  manager.mainCamera = &camera;
  tools.SetActive(true);
  return manager;
}

}  // namespace stagetest

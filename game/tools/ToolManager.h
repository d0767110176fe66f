#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/tools/SkinData.h"
#include "game/tools/Tool.h"
#include "game/vocabulary/EItem.h"

namespace engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace engine

namespace Orvanta::OperationTools {
class ScalpelController;
class SyringeController;
class TweezersController;
class ShaverController;
class CotonController;
class VacuumController;
class UltrasoundController;
}  // namespace Orvanta::OperationTools

class ScissorsController;
class AcneHandController;

namespace Orvanta {

// The scene's single tool manager. When it wakes it puts every tool kind on the tray, each with
// the skin the player uses, at the kind's spawn point; operations take their tool from the
// controller fields, into which each tool writes itself when it is created. Per kind the settings
// store keeps the skin in use ("CurrentIndex" + kind) and the next skin the new-tool popup offers
// ("LastDisplayedSkinIndex" + kind).
//
// Set the fields before it wakes: build its object hidden, fill `mainCamera`, `tools` and the spawn
// points, then show it.
class ToolManager : public engine::Component {
 public:
  static constexpr const char* CURRENT_INDEX_KEY = "CurrentIndex";
  static constexpr const char* LAST_DISPLAYED_SKIN_INDEX_KEY = "LastDisplayedSkinIndex";

  static inline engine::Ref<ToolManager> instance;

  engine::Ref<engine::Camera> mainCamera;
  std::vector<SkinData> tools;

  engine::Ref<OperationTools::ScalpelController> scalpelController;
  engine::Ref<OperationTools::SyringeController> syringeController;
  engine::Ref<OperationTools::TweezersController> tweezersController;
  engine::Ref<OperationTools::ShaverController> shaverController;
  engine::Ref<OperationTools::CotonController> cottonController;
  engine::Ref<OperationTools::VacuumController> vacuumController;
  engine::Ref<::ScissorsController> scissorsController;
  engine::Ref<OperationTools::UltrasoundController> ultrasoundController;
  engine::Ref<::AcneHandController> acneHandController;

  engine::Ref<engine::Transform> scalpelSpawnPoint;
  engine::Ref<engine::Transform> syringeSpawnPoint;
  engine::Ref<engine::Transform> tweezersSpawnPoint;
  engine::Ref<engine::Transform> shaverSpawnPoint;
  engine::Ref<engine::Transform> cottonSpawnPoint;
  engine::Ref<engine::Transform> vacuumSpawnPoint;
  engine::Ref<engine::Transform> scissorsSpawnPoint;
  engine::Ref<engine::Transform> ultrasoundSpawnPoint;
  engine::Ref<engine::Transform> acneHandSpawnPoint;

  // Whether the manager puts this kind on the tray (every kind but None and the band-aid, which
  // the patient brings along).
  static bool IsCreatedByManager(EItem toolType);
  static std::string CurrentIndexKey(EItem toolType) { return CURRENT_INDEX_KEY + ToString(toolType); }
  static std::string LastDisplayedSkinIndexKey(EItem toolType) {
    return LAST_DISPLAYED_SKIN_INDEX_KEY + ToString(toolType);
  }

  // (Re)creates the tray tool of that kind with its saved skin; other kinds change nothing.
  void SpawnTool(EItem toolType);
  // The skin the new-tool popup offers for a kind just unlocked; each call moves on to the next,
  // starting again after the last. Null for a kind without skins.
  const Tool* GetDisplayItemIndex(EItem toolType);
  // Takes the skin last offered for that kind into use and recreates the tool with it. A kind
  // never offered keeps its skin.
  void OpenNewTool(EItem toolType);
  // The skin in use for that kind; null for a kind without skins.
  const Tool* GetOwndItem(EItem toolType);
  // Copies the working model of the current skin at the spawn point and shows it.
  void InstantiateTool(const SkinData& skinData, engine::Transform* spawnPoint);

  const SkinData* FindSkinData(EItem toolType) const;  // first entry of `tools` of that kind
  engine::Transform* GetSpawnPoint(EItem toolType) const;
  void SetSpawnPoint(EItem toolType, engine::Transform* spawnPoint);  // kinds on the tray only
  engine::SceneObject* GetTool(EItem toolType) const;                 // the tray tool of that kind, if any

  void Awake() override;
  void OnDestroy() override;

 private:
  // The saved skin index of the kind, or 0 when it does not fit the kind's skin list.
  int ReadSkinIndex(const std::string& key, const SkinData& skinData) const;

  int lastDisplayedSkinIndex = 0;
  int currentSkinIndex = 0;
  std::array<engine::Ref<engine::SceneObject>, ITEM_COUNT> spawnedTools;
};

}  // namespace Orvanta

/*
 * Creates the tray tools from saved skin choices and replaces them when the player takes a new
 * skin. TRAY_KINDS decides which kinds take part and ties each to its spawn point field, while
 * `spawnedTools` remembers the object standing on the tray. SpawnTool loads the saved index into
 * `currentSkinIndex`, clears the old tool and leaves the copying to InstantiateTool. An offer and
 * its acceptance are linked through the settings store: GetDisplayItemIndex advances a counter
 * there, and OpenNewTool works back from it.
 */
#include "game/tools/ToolManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"

namespace Orvanta {

namespace {

using SpawnPointField = engine::Ref<engine::Transform> ToolManager::*;

// Holds a pointer to a member, not to a transform, so one constant table serves reading and
// writing the spawn points of whichever manager it is applied to.
struct TrayKind {
  EItem toolType;
  SpawnPointField spawnPoint;
};

// The kinds the manager puts on the tray, with their spawn points.
constexpr TrayKind TRAY_KINDS[] = {
    {EItem::Scalpel, &ToolManager::scalpelSpawnPoint},   {EItem::Scissors, &ToolManager::scissorsSpawnPoint},
    {EItem::Tweezers, &ToolManager::tweezersSpawnPoint}, {EItem::Ultrasound, &ToolManager::ultrasoundSpawnPoint},
    {EItem::Coton, &ToolManager::cottonSpawnPoint},      {EItem::Syringe, &ToolManager::syringeSpawnPoint},
    {EItem::Vacuum, &ToolManager::vacuumSpawnPoint},     {EItem::Shaver, &ToolManager::shaverSpawnPoint},
    {EItem::AcneHand, &ToolManager::acneHandSpawnPoint},
};

const TrayKind* FindTrayKind(EItem toolType) {
  for (const TrayKind& kind : TRAY_KINDS)
    if (kind.toolType == toolType) return &kind;
  return nullptr;
}

size_t Slot(EItem toolType) { return static_cast<size_t>(toolType); }

}  // namespace

bool ToolManager::IsCreatedByManager(EItem toolType) { return FindTrayKind(toolType) != nullptr; }

void ToolManager::Awake() {
  // A second manager removes itself before spawning anything, so the tray is not filled twice.
  if (instance && instance.Get() != this) {
    GetWorld().Destroy(*this);
    return;
  }
  // The instance and its camera must be set before the loop: tools take their camera from them in
  // ToolController::Awake, which can run while they are being spawned.
  instance = this;
  if (!mainCamera) mainCamera = engine::Camera::Main(GetWorld());
  for (int kind = 0; kind < ITEM_COUNT; ++kind) SpawnTool(static_cast<EItem>(kind));
}

void ToolManager::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the manager in use.
  if (instance.Get() == this) instance.Reset();
}

const SkinData* ToolManager::FindSkinData(EItem toolType) const {
  for (const SkinData& data : tools)
    if (data.toolType == toolType) return &data;
  return nullptr;
}

engine::Transform* ToolManager::GetSpawnPoint(EItem toolType) const {
  const TrayKind* kind = FindTrayKind(toolType);
  return kind ? (this->*(kind->spawnPoint)).Get() : nullptr;
}

void ToolManager::SetSpawnPoint(EItem toolType, engine::Transform* spawnPoint) {
  if (const TrayKind* kind = FindTrayKind(toolType)) this->*(kind->spawnPoint) = spawnPoint;
}

engine::SceneObject* ToolManager::GetTool(EItem toolType) const {
  if (!IsCreatedByManager(toolType)) return nullptr;
  return spawnedTools[Slot(toolType)].Get();
}

int ToolManager::ReadSkinIndex(const std::string& key, const SkinData& skinData) const {
  const int index = engine::SettingsStore::Instance().GetInt(key, 0);
  // With 3 skins a saved 2 is kept, while 3 or -1 falls back to 0.
  return index >= 0 && index < static_cast<int>(skinData.skins.size()) ? index : 0;
}

void ToolManager::SpawnTool(EItem toolType) {
  currentSkinIndex = engine::SettingsStore::Instance().GetInt(CurrentIndexKey(toolType), 0);
  if (!IsCreatedByManager(toolType)) return;
  if (engine::SceneObject* previous = spawnedTools[Slot(toolType)].Get()) {
    previous->SetActive(false);  // gone from the tray at once, destroyed at the end of the frame
    GetWorld().Destroy(*previous);
    spawnedTools[Slot(toolType)].Reset();
  }
  // The old tool is already gone at this point, so a kind without skins ends up with no tool on
  // the tray.
  const SkinData* skinData = FindSkinData(toolType);
  if (!skinData || skinData->skins.empty()) {
    engine::Log::Warning("ToolManager: no skin for " + ToString(toolType));
    return;
  }
  InstantiateTool(*skinData, GetSpawnPoint(toolType));
}

void ToolManager::InstantiateTool(const SkinData& skinData, engine::Transform* spawnPoint) {
  // Uses the index left by the last SpawnTool or GetOwndItem call, so set it first when calling
  // this directly. A misfit becomes 0 here but stays as it was in the settings.
  if (currentSkinIndex < 0 || currentSkinIndex >= static_cast<int>(skinData.skins.size())) currentSkinIndex = 0;
  // Without a spawn point the tool appears at the manager's own place.
  const engine::Transform& at = spawnPoint ? *spawnPoint : transform;
  engine::SceneObject& copy = GetWorld().Instantiate(skinData.skins[static_cast<size_t>(currentSkinIndex)].ingamePrefab,
                                                     at.Position(), at.Rotation());
  if (IsCreatedByManager(skinData.toolType)) spawnedTools[Slot(skinData.toolType)] = &copy;
  // Shown only after it has been placed and recorded, because the tool reads its tray pose when it
  // wakes.
  copy.SetActive(true);
}

const Tool* ToolManager::GetDisplayItemIndex(EItem toolType) {
  const SkinData* skinData = FindSkinData(toolType);
  if (!skinData || skinData->skins.empty()) return nullptr;
  const std::string key = LastDisplayedSkinIndexKey(toolType);
  lastDisplayedSkinIndex = ReadSkinIndex(key, *skinData);
  const Tool* offered = &skinData->skins[static_cast<size_t>(lastDisplayedSkinIndex)];
  // The stored value is one past the skin offered. With 3 skins, a stored 2 offers skin 2 and
  // stores 3; the next call finds that 3 does not fit, offers skin 0 and stores 1.
  ++lastDisplayedSkinIndex;
  engine::SettingsStore::Instance().SetInt(key, lastDisplayedSkinIndex);
  return offered;
}

void ToolManager::OpenNewTool(EItem toolType) {
  // Read back per kind, so an offer of another kind in between does not hand over the wrong skin.
  const SkinData* skinData = FindSkinData(toolType);
  if (!skinData) return;
  // Undoes the step made by the offer: a stored 3 means skin 2. A kind never offered reads 0,
  // giving -1, and is left alone below.
  const int offered = engine::SettingsStore::Instance().GetInt(LastDisplayedSkinIndexKey(toolType), 0) - 1;
  if (offered < 0 || offered >= static_cast<int>(skinData->skins.size())) return;
  // Saved before SpawnTool, which reads the index back from the settings.
  engine::SettingsStore::Instance().SetInt(CurrentIndexKey(toolType), offered);
  SpawnTool(toolType);
}

const Tool* ToolManager::GetOwndItem(EItem toolType) {
  const SkinData* skinData = FindSkinData(toolType);
  if (!skinData || skinData->skins.empty()) return nullptr;
  currentSkinIndex = ReadSkinIndex(CurrentIndexKey(toolType), *skinData);
  // Points into `tools`, so the result holds only as long as that list is not changed.
  return &skinData->skins[static_cast<size_t>(currentSkinIndex)];
}

}  // namespace Orvanta

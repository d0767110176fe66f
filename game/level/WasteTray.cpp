#include "game/level/WasteTray.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelManager.h"

namespace Orvanta {

namespace {

// Objects already on their way out (destruction waits for the end of the frame) no longer fill a slot.
bool IsEmpty(const engine::Transform& slot) {
  const auto& children = slot.Owner().Children();
  return std::none_of(children.begin(), children.end(), [](const auto& child) { return !child->IsDestroyed(); });
}

}  // namespace

void WasteTray::Awake() {
  if (!instance) instance = this;
  LevelManager::OnLevelLoadedEvent.Add(this, &WasteTray::OnLevelLoaded);
  LevelManager::OnOperationStart.Add(this, &WasteTray::OnOperationStart);
  LevelManager::OnOperationComplete.Add(this, &WasteTray::OnOperationComplete);
}

void WasteTray::OnDestroy() {
  LevelManager::OnLevelLoadedEvent.Remove(this, &WasteTray::OnLevelLoaded);
  LevelManager::OnOperationStart.Remove(this, &WasteTray::OnOperationStart);
  LevelManager::OnOperationComplete.Remove(this, &WasteTray::OnOperationComplete);
  if (instance.Get() == this) instance.Reset();
}

void WasteTray::GoToStart() { MoveTo(START_POSITION); }

void WasteTray::GoToFruit() { MoveTo(FRUIT_POSITION); }

void WasteTray::MoveTo(engine::Vec3 position) {
  // A new move replaces the one under way, so two never pull the tray both ways.
  moveTween.Kill();
  moveTween = engine::DoMove(transform, position, MOVE_DURATION);
}

std::vector<engine::Transform*> WasteTray::EmptySlots() const {
  std::vector<engine::Transform*> empty;
  for (const engine::Ref<engine::Transform>& point : dropPoints)
    if (engine::Transform* slot = point.Get(); slot && IsEmpty(*slot)) empty.push_back(slot);
  return empty;
}

engine::Transform* WasteTray::GetEmptySlot() const {
  const std::vector<engine::Transform*> empty = EmptySlots();
  return empty.empty() ? nullptr : empty.front();
}

engine::Transform* WasteTray::GetEmptySlotRandom() const {
  // Drawn among the empty slots only: a full tray answers at once instead of drawing for ever.
  const std::vector<engine::Transform*> empty = EmptySlots();
  if (empty.empty()) return nullptr;
  return empty[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(empty.size())))];
}

void WasteTray::Empty() {
  engine::World& world = GetWorld();
  for (const engine::Ref<engine::Transform>& point : dropPoints) {
    engine::Transform* slot = point.Get();
    if (!slot) continue;
    for (const auto& child : slot->Owner().Children())
      if (!child->IsDestroyed()) world.Destroy(*child);
  }
}

void WasteTray::OnLevelLoaded(const Level&, int, bool) {
  GoToStart();
  Empty();
}

void WasteTray::OnOperationStart(EOperationType type) {
  if (type == EOperationType::RemoveObject || type == EOperationType::Birth || type == EOperationType::PlaceObject)
    GoToFruit();
}

void WasteTray::OnOperationComplete(EOperationType type) {
  if (type == EOperationType::PlaceObject) GoToStart();
}

}  // namespace Orvanta

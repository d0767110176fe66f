/*
 * Binds a component to its owner during construction, runs its lifecycle hooks in matched pairs,
 * and forwards routines and delayed calls to the world. The owner travels through a static slot
 * rather than a constructor argument, so derived classes need not pass it on. SetEnabled and the
 * Run methods share flags that keep a hook from running twice in a row.
 */
#include "engine/core/Component.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
SceneObject*& ConstructingOwner() {
  static SceneObject* owner = nullptr;
  return owner;
}
SceneObject& TakeOwner() {
  SceneObject* owner = ConstructingOwner();
  assert(owner && "components are created with SceneObject::AddComponent");
  return *owner;
}
}  // namespace

// Saves the slot's former owner and the destructor puts it back, so constructions can nest: a
// component that adds another while being built still leaves the outer owner in place.
Component::ScopedConstruction::ScopedConstruction(SceneObject& owner) : previous(ConstructingOwner()) {
  ConstructingOwner() = &owner;
}
Component::ScopedConstruction::~ScopedConstruction() { ConstructingOwner() = previous; }

Component::Component() : gameObject(TakeOwner()), transform(gameObject.transform) {}
Component::~Component() = default;

World& Component::GetWorld() const { return gameObject.GetWorld(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyRequested_ && gameObject.ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // The flag changes before the hook runs, so IsActiveAndEnabled gives the new answer inside it.
  // On an inactive object only the flag changes, and no hook runs here.
  enabled_ = enabled;
  if (!gameObject.ActiveInHierarchy() || destroyRequested_) return;
  if (enabled) RunEnable();
  else RunDisable();
}

void Component::RunAwake() {
  if (awoken_) return;
  awoken_ = true;
  Awake();
}

void Component::RunEnable() {
  if (enabledHookRan_) return;
  enabledHookRan_ = true;
  OnEnable();
}

// OnDisable runs only after an OnEnable. The flag is cleared first, so a nested call from within
// the hook returns at once.
void Component::RunDisable() {
  if (!enabledHookRan_) return;
  enabledHookRan_ = false;
  OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject.ActiveInHierarchy()) {
    Log::Warning("A routine cannot start on the inactive object " + gameObject.name);
    return {};
  }
  return GetWorld().routines_.Start(std::move(routine), this);
}
void Component::StopRoutine(RoutineHandle handle) { GetWorld().routines_.Stop(handle); }
void Component::StopAllRoutines() { GetWorld().routines_.StopAllOf(this); }

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
  // The interval of -1 stands where InvokeRepeating passes its period.
  GetWorld().ScheduleCall(*this, name, delay, -1.0f, std::move(call));
}
void Component::InvokeRepeating(const std::string& name, float delay, float interval, std::function<void()> call) {
  GetWorld().ScheduleCall(*this, name, delay, interval, std::move(call));
}
void Component::CancelInvoke(const std::string& name) { GetWorld().CancelCall(*this, &name); }
void Component::CancelInvoke() { GetWorld().CancelCall(*this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return GetWorld().HasCall(*this, name); }

}  // namespace engine

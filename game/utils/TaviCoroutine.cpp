/*
 * Runs callbacks as engine routines on one shared component, which Instance finds or creates and
 * OnDestroy unregisters. Timer and WaitForFrame wrap the callback in a private routine that waits,
 * then calls it. The handle they return is what StopTimer takes.
 */
#include "game/utils/TaviCoroutine.h"

#include <stdexcept>

#include "engine/core/World.h"

namespace Helpers::CoroutineUtils {

TaviCoroutine& TaviCoroutine::Instance() {
  const std::lock_guard<std::mutex> lock(_lockObj);
  if (!_instance) {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("TaviCoroutine: there is no world to run on");
    if (TaviCoroutine* existing = world->FindObjectOfType<TaviCoroutine>()) _instance = existing;
    else _instance = &world->CreateObject("CreaCoroutine").AddComponent<TaviCoroutine>();
  }
  return *_instance;
}

void TaviCoroutine::Awake() {
  // A second component does not replace the registered one. The lock is not taken here: if Awake
  // runs inside AddComponent, Instance already holds this non-recursive mutex.
  if (!_instance) _instance = this;
  GetWorld().DontDestroyOnLoad(gameObject);
}

void TaviCoroutine::OnDestroy() {
  // Destroying a duplicate must not clear the reference to the registered runner.
  if (_instance.Get() == this) _instance.Reset();
}

engine::RoutineHandle TaviCoroutine::Timer(std::chrono::duration<float> time, std::function<void()> callback) {
  return StartRoutine(TimerRoutine(time.count(), std::move(callback)));
}

engine::RoutineHandle TaviCoroutine::WaitForFrame(std::function<void()> callback) {
  return StartRoutine(FrameRoutine(std::move(callback)));
}

void TaviCoroutine::StopTimer(engine::RoutineHandle handle) {
  if (handle) StopRoutine(handle);
}

engine::RoutineHandle TaviCoroutine::Coroutine(engine::Routine routine) { return StartRoutine(std::move(routine)); }

// The callback is taken by value so that it lives in the coroutine frame; a reference could dangle
// once Timer has returned.
engine::Routine TaviCoroutine::TimerRoutine(float seconds, std::function<void()> callback) {
  co_await engine::WaitSeconds{seconds};
  if (callback) callback();
}

engine::Routine TaviCoroutine::FrameRoutine(std::function<void()> callback) {
  co_await engine::EndOfFrame{};
  if (callback) callback();
}

}  // namespace Helpers::CoroutineUtils

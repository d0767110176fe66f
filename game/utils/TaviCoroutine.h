#pragma once
#include <chrono>
#include <functional>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Helpers::CoroutineUtils {

// A scene-wide runner of timed callbacks for code that owns no component of its own. Created on
// first use on an object "CreaCoroutine" that survives scene reloads; destroying it drops every
// pending callback. A callback is cancelled through the handle its call returned.
class TaviCoroutine : public engine::Component {
 public:
  // The runner of the current world: an existing one in the scene, else a new one.
  static TaviCoroutine& Instance();

  // Calls back after `time` of scaled game time; a zero duration calls back on the next frame.
  engine::RoutineHandle Timer(std::chrono::duration<float> time, std::function<void()> callback);
  // Calls back at the end of the current frame, after rendering.
  engine::RoutineHandle WaitForFrame(std::function<void()> callback);
  // Stops that routine; an empty or finished handle is ignored.
  void StopTimer(engine::RoutineHandle handle);
  engine::RoutineHandle Coroutine(engine::Routine routine);

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine TimerRoutine(float seconds, std::function<void()> callback);
  engine::Routine FrameRoutine(std::function<void()> callback);

  static inline std::mutex _lockObj;
  static inline engine::Ref<TaviCoroutine> _instance;
};

}  // namespace Helpers::CoroutineUtils

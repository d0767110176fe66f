/*
 * Builds a single touch from the mouse button and position, then runs the base dispatch on it. The
 * Canceled phase stands for no touch: TouchCount turns it into 0, and the base Update then returns
 * early.
 */
#include "game/input/TouchSimulator.h"

#include "engine/core/World.h"

namespace TouchSystem {

int TouchSimulator::TouchCount() const { return _tempTouch.phase == engine::ETouchPhase::Canceled ? 0 : 1; }

std::vector<engine::Touch> TouchSimulator::Touches() const {
  if (TouchCount() == 0) return {};
  return {_tempTouch};
}

engine::Touch TouchSimulator::GetTouch(int /*index*/) const { return _tempTouch; }

engine::Vec2 TouchSimulator::GetTouchPosition(int /*index*/) const { return GetWorld().input.PointerPosition(); }

void TouchSimulator::Start() {
  _tempTouch = engine::Touch{};
  _tempTouch.fingerId = 0;
  _tempTouch.phase = engine::ETouchPhase::Canceled;
}

void TouchSimulator::Update() {
  const engine::Input& input = GetWorld().input;
  const engine::Vec2 p = input.PointerPosition();
  // The press is tested before the held state, so a new touch starts with a zero delta instead of
  // a jump from where the last one ended.
  if (input.GetMouseButtonDown(0)) {
    _tempTouch.phase = engine::ETouchPhase::Began;
    _tempTouch.deltaPosition = engine::Vec2(0.0f);
    _tempTouch.position = _tempTouch.rawPosition = p;
  } else if (input.GetMouseButtonUp(0)) {
    _tempTouch.phase = engine::ETouchPhase::Ended;
    _tempTouch.deltaPosition = engine::Vec2(0.0f);
    _tempTouch.position = _tempTouch.rawPosition = p;
  } else if (input.GetMouseButton(0)) {
    _tempTouch.phase = engine::ETouchPhase::Moved;
    // The delta needs the old position, so it is taken before the overwrite: from x 100 to 112
    // gives 12. A mouse held still also reports Moved, with a zero delta.
    _tempTouch.deltaPosition = p - _tempTouch.position;
    _tempTouch.position = _tempTouch.rawPosition = p;
  }
  TouchInteractor::Update();
}

// The simulated touch lasts one frame; the next frame's mouse state makes it again.
void TouchSimulator::LateUpdate() { _tempTouch.phase = engine::ETouchPhase::Canceled; }

}  // namespace TouchSystem

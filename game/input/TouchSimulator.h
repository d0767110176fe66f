#pragma once
#include "game/input/TouchInteractor.h"

namespace TouchSystem {

// Feeds the dispatcher one touch made from the mouse, for running without a touch screen. The
// touch exists from the frame the button goes down to the frame it comes up; between presses
// there is none, so nothing is dispatched.
class TouchSimulator : public TouchInteractor {
 public:
  int TouchCount() const override;
  std::vector<engine::Touch> Touches() const override;
  engine::Touch GetTouch(int index) const override;         // the simulated touch, whatever the index
  engine::Vec2 GetTouchPosition(int index) const override;  // the mouse position

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Touch _tempTouch;
};

}  // namespace TouchSystem

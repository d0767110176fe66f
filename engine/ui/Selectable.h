#pragma once
#include "engine/core/Component.h"

namespace engine {

// An element the event system can press, click and select: the nearest enabled one at or above the
// graphic hit by a tap. It takes taps only while interactable, active and enabled, and while every
// canvas group above it is interactable.
class Selectable : public Component {
 public:
  bool interactable = true;

  bool IsInteractable() const;
  bool IsHeld() const { return held_; }                       // pressed and not yet released
  bool IsPressed() const { return held_ && pointerInside_; }  // ... with the pointer still over it
  bool IsSelected() const;

  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

  void OnDisable() override;

 private:
  friend class EventSystem;
  bool held_ = false;
  bool pointerInside_ = false;
};

}  // namespace engine

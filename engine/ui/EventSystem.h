#pragma once
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

class Graphic;
class InputField;
class Selectable;

// Turns the primary pointer into presses, clicks and a selection on the user interface.
//
// A press goes to the top-most raycast target under the pointer (highest canvas sorting order, then
// last in hierarchy order); the element taking it is the nearest enabled Selectable at or above that
// graphic, and only if it is interactable — otherwise the tap is swallowed there and nothing beneath
// sees it. Releasing over the same element clicks it. The selection is the element pressed last and
// is cleared by a press anywhere else. Presses stay visible to game code as ordinary pointer input.
//
// The frame's pointer is handled once per frame, before any component's Update (the world's
// before-update phase). Any query made earlier in the frame handles it on the spot, so answers never lag.
class EventSystem : public Subsystem {
 public:
  explicit EventSystem(World& world);

  void Process();  // handles this frame's pointer; later calls in the same frame do nothing

  SceneObject* SelectedObject();
  void SetSelectedObject(SceneObject* object);
  SceneObject* PressedObject();
  InputField* FocusedInputField();  // the selected input field, for the platform's text entry
  // An element that takes presses is under the pointer this frame: pictures and text alone are not.
  bool IsPointerOverUI();

  // Raycast targets under a screen point, top-most first.
  std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
  // The element a press at the point would reach: null when the top-most target has none.
  Selectable* HandlerAt(Vec2 screenPoint) const;

  void OnBeforeUpdate() override;

  // While set (the game paused under a panel) the pointer belongs to the interface: once the event
  // system has handled it, the rest of the frame sees no pointer.
  bool holdsPointer = false;

 private:
  static Selectable* HandlerOf(const Graphic& graphic);
  void Press(Selectable* under);
  bool ClickCancel();
  void Release(Selectable& pressed, bool inside, bool click);

  World& world_;
  long processedFrame_ = -1;
  Ref<Selectable> pressed_;
  std::array<Vec2, 4> pressCorners_{};
  Ref<SceneObject> selected_;
  bool pointerOverUi_ = false;
};

}  // namespace engine

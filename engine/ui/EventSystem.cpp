/*
 * Turns the frame's pointer state into at most one held element and one selected object. Process
 * does its work once per frame number: it hit-tests through CanvasWalker, starts a press, follows
 * or ends the one in pressed_, then offers Escape and Back to the cancel buttons. Queries about
 * the selection, the press or the pointer call Process first, so the earliest caller in a frame
 * sets it off.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

bool QuadContains(const std::array<Vec2, 4>& quad, Vec2 p) {
  // Corners 1 and 3 are the neighbours of corner 0, so a near-zero product means the quad has no
  // area. Without this exit, four equal corners would make every side 0 and accept any point.
  if (std::abs(Cross(quad[1] - quad[0], quad[3] - quad[0])) < 1e-6f) return false;
  bool anyPositive = false;
  bool anyNegative = false;
  for (size_t i = 0; i < 4; ++i) {
    // The sign tells which side of the edge p lies on. Inside, the signs agree whichever way the
    // corners wind, so mirrored elements work too; 0 means p is on the edge's line and rules
    // nothing out.
    const float side = Cross(quad[(i + 1) % 4] - quad[i], p - quad[i]);
    anyPositive = anyPositive || side > 0.0f;
    anyNegative = anyNegative || side < 0.0f;
  }
  return !(anyPositive && anyNegative);
}
}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

void EventSystem::OnBeforeUpdate() { Process(); }

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<Graphic*> hits;
  for (const Canvas* canvas : Canvas::InDrawOrder(world_))
    CanvasWalker::Walk(*canvas, [&](const UiNode& node, Graphic& graphic) {
      if (graphic.raycastTarget && node.blocksRaycasts && graphic.Raycast(node, screenPoint)) hits.push_back(&graphic);
    });
  // The walk runs back to front, so reversing puts the top-most hit where callers read it, at
  // front().
  std::reverse(hits.begin(), hits.end());
  return hits;
}

Selectable* EventSystem::HandlerOf(const Graphic& graphic) {
  for (const SceneObject* o = &graphic.gameObject; o; o = o->Parent()) {
    for (Selectable* s : o->GetComponents<Selectable>())
      if (s->IsActiveAndEnabled()) return s;
    // Checked after the selectables, so one on the canvas object itself can still take the press,
    // but nothing above that canvas can.
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

Selectable* EventSystem::HandlerAt(Vec2 screenPoint) const {
  const std::vector<Graphic*> hits = RaycastAll(screenPoint);
  return hits.empty() ? nullptr : HandlerOf(*hits.front());
}

void EventSystem::Process() {
  if (processedFrame_ == world_.time.frameCount) return;
  // Marked before any callback runs: a handler that queries the event system gets an immediate
  // return instead of starting Process again.
  processedFrame_ = world_.time.frameCount;

  const Input& input = world_.input;
  const Vec2 point = input.PointerPosition();
  const std::vector<Graphic*> hits = RaycastAll(point);
  Selectable* under = hits.empty() ? nullptr : HandlerOf(*hits.front());
  pointerOverUi_ = under && under->IsInteractable();

  // Comes before the check of pressed_, so a tap that goes down and up within one frame is pressed
  // and released in the same pass.
  if (input.GetPointerDown()) Press(under);
  if (Selectable* pressed = pressed_.Get()) {
    // Over the same element, or still within where it was when pressed (it may have shrunk since).
    const bool inside = under == pressed || QuadContains(pressCorners_, point);
    pressed->pointerInside_ = inside;
    // A pointer that is no longer down also ends the press; without an up event this frame the
    // element is let go but not clicked.
    if (input.GetPointerUp() || !input.GetPointer()) Release(*pressed, inside, input.GetPointerUp());
  }
  if ((input.GetKeyDown(EKey::Escape) || input.GetKeyDown(EKey::Back)) && ClickCancel()) {
    world_.input.ConsumeKey(EKey::Escape);
    world_.input.ConsumeKey(EKey::Back);
  }
  if (holdsPointer) world_.input.HidePointerThisFrame();
}

bool EventSystem::ClickCancel() {
  Button* best = nullptr;
  int bestOrder = 0;
  for (Button* b : world_.FindObjectsOfType<Button>()) {
    if (!b->cancel || !b->IsActiveAndEnabled() || !b->IsInteractable()) continue;
    const Canvas* canvas = b->gameObject.GetComponentInParent<Canvas>();
    const int order = canvas ? canvas->sortingOrder : 0;
    // The test of best lets a negative order win when it comes first; on equal orders the button
    // found first stays.
    if (!best || order > bestOrder) {
      best = b;
      bestOrder = order;
    }
  }
  if (best) best->OnPointerClick();
  return best != nullptr;
}

void EventSystem::Press(Selectable* under) {
  // A press that never ended is let go without a click, so two elements are not held at once.
  if (Selectable* stale = pressed_.Get()) Release(*stale, false, false);
  Selectable* target = under && under->IsInteractable() ? under : nullptr;
  SetSelectedObject(target ? &target->gameObject : nullptr);
  if (!target) return;
  pressed_ = target;
  // Taken before OnPointerDown, which may change the element's size; Process tests later frames
  // against these corners.
  pressCorners_ = RectTransform::PoseOf(target->gameObject).Corners();
  target->held_ = true;
  target->pointerInside_ = true;
  target->OnPointerDown();
}

void EventSystem::Release(Selectable& pressed, bool inside, bool click) {
  // Cleared before the callbacks, so a handler that asks for PressedObject gets null.
  pressed_.Reset();
  pressed.held_ = false;
  pressed.pointerInside_ = false;
  pressed.OnPointerUp();
  // Checked again here because OnPointerUp may have changed whether the element is interactable.
  if (click && inside && pressed.IsInteractable()) pressed.OnPointerClick();
}

SceneObject* EventSystem::SelectedObject() {
  Process();
  return selected_.Get();
}

void EventSystem::SetSelectedObject(SceneObject* object) {
  SceneObject* previous = selected_.Get();
  if (previous == object) return;
  // Stored before the callbacks, so OnDeselect and OnSelect handlers already see the new
  // selection.
  selected_ = object;
  if (previous)
    for (Selectable* s : previous->GetComponents<Selectable>()) s->OnDeselect();
  if (object)
    for (Selectable* s : object->GetComponents<Selectable>()) s->OnSelect();
}

SceneObject* EventSystem::PressedObject() {
  Process();
  Selectable* pressed = pressed_.Get();
  return pressed ? &pressed->gameObject : nullptr;
}

InputField* EventSystem::FocusedInputField() {
  SceneObject* selected = SelectedObject();
  InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
  return field && field->IsActiveAndEnabled() ? field : nullptr;
}

bool EventSystem::IsPointerOverUI() {
  Process();
  return pointerOverUi_;
}

}  // namespace engine

/*
 * Finds shown objects by name and works out where the finger can tap them. FindShown walks the
 * active hierarchy, TapPoint turns a button into an uncovered screen point, and ReadyTapPoint
 * holds that point back until the button has stayed in place for a while. The holding back
 * compares sightings_ with now_ and frame_, so BeginFrame has to run once a frame, ahead of the
 * queries. ToScreen and IsOnScreen serve the strategies that steer tools through the world.
 */
#include "app/autoplay/ScreenReader.h"

#include <functional>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

constexpr float VISIBLE_ALPHA = 0.5f;
constexpr float STEADY_PIXELS = 2.0f;

// Searches depth first, so a match deep under an earlier child wins over a later direct child. An
// inactive or destroyed child hides everything below it, and the starting object itself is not
// compared.
engine::SceneObject* FindShownBelow(const engine::SceneObject& object, std::string_view name) {
  for (const auto& child : object.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    if (child->name == name) return child.get();
    if (engine::SceneObject* found = FindShownBelow(*child, name)) return found;
  }
  return nullptr;
}

// How opaque the element is drawn: its own colour and tint and every canvas group above it.
float DrawnAlpha(const engine::Button& button) {
  // The factors multiply: a graphic at 0.8 under one group at 0.5 gives 0.4, which is below
  // VISIBLE_ALPHA and makes the button untappable. A button without a graphic starts from 1.
  float alpha = 1.0f;
  if (const engine::Graphic* graphic =
          button.targetGraphic.Get() ? button.targetGraphic.Get() : button.gameObject.GetComponent<engine::Graphic>())
    alpha = graphic->color.a * graphic->Tint().a;
  for (const engine::SceneObject* o = &button.gameObject; o; o = o->Parent())
    if (const engine::CanvasGroup* group = o->GetComponent<engine::CanvasGroup>(); group && group->Enabled())
      alpha *= group->alpha;
  return alpha;
}

// Visits the starting object unchecked, so the caller has to test that one itself.
void VisitShown(const engine::SceneObject& object, const std::function<void(const engine::SceneObject&)>& visit) {
  visit(object);
  for (const auto& child : object.Children())
    if (child->ActiveSelf() && !child->IsDestroyed()) VisitShown(*child, visit);
}

}  // namespace

void ScreenReader::BeginFrame(float now) {
  now_ = now;
  ++frame_;
}

engine::SceneObject* ScreenReader::FindShown(std::string_view name, const engine::SceneObject* root) const {
  // With a root given, only names below it match, not the root's own.
  if (root) return root->ActiveInHierarchy() ? FindShownBelow(*root, name) : nullptr;
  for (const auto& top : world_.Roots()) {
    if (!top->ActiveSelf() || top->IsDestroyed()) continue;
    if (top->name == name) return top.get();
    if (engine::SceneObject* found = FindShownBelow(*top, name)) return found;
  }
  return nullptr;
}

std::optional<engine::Vec2> ScreenReader::TapPoint(const engine::Button& button) const {
  if (!button.gameObject.ActiveInHierarchy() || !button.IsInteractable() || DrawnAlpha(button) < VISIBLE_ALPHA)
    return std::nullopt;
  const engine::RectTransform* rect = button.gameObject.GetComponent<engine::RectTransform>();
  const engine::EventSystem* events = world_.FindService<engine::EventSystem>();
  if (!rect || !events) return std::nullopt;
  const auto corners = rect->GetWorldCorners();
  // The centre first; when something lies over it, the first uncovered point of a grid inside.
  static constexpr float SAMPLES[] = {0.5f, 0.3f, 0.7f, 0.15f, 0.85f};
  for (const float v : SAMPLES)
    for (const float u : SAMPLES) {
      // Corners 0 and 3 span the bottom edge, 1 and 2 the top, so u runs across and v upward. The
      // first pair, 0.5 and 0.5, is the centre.
      const engine::Vec2 bottom = engine::Lerp(corners[0], corners[3], u);
      const engine::Vec2 top = engine::Lerp(corners[1], corners[2], u);
      const engine::Vec2 point = engine::Lerp(bottom, top, v);
      // The event system must name this very button at the point; another handler there rules the
      // point out.
      if (IsOnScreen(point, 1.0f) && events->HandlerAt(point) == &button) return point;
    }
  return std::nullopt;
}

// Only the first shown object of that name is considered: if it has no Button, the search does not
// go on to a namesake.
std::optional<engine::Vec2> ScreenReader::TapPoint(std::string_view buttonName, const engine::SceneObject* root) const {
  const engine::SceneObject* object = FindShown(buttonName, root);
  const engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  return button ? TapPoint(*button) : std::nullopt;
}

std::optional<engine::Vec2> ScreenReader::ReadyTapPoint(std::string_view buttonName, const engine::SceneObject* root) {
  const engine::SceneObject* object = FindShown(buttonName, root);
  const engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  const engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
  const std::optional<engine::Vec2> point = button && rect ? TapPoint(*button) : std::nullopt;
  auto it = sightings_.find(buttonName);
  if (!point) {
    // Dropping the sighting makes the wait start over when the button can be tapped again.
    if (it != sightings_.end()) sightings_.erase(it);
    return std::nullopt;
  }
  const auto corners = rect->GetWorldCorners();
  const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  const float size = glm::length(corners[2] - corners[0]);
  // A sighting lapses when the button was not looked at last frame or has moved (sliding in).
  if (it == sightings_.end() || it->second.frame < frame_ - 1 ||
      glm::length(it->second.centre - centre) > STEADY_PIXELS) {
    // A new sighting only starts the clock. One last seen on frame 10 still holds on frame 11 but
    // has lapsed by frame 12, so callers must ask on every frame to get a point.
    sightings_.insert_or_assign(std::string(buttonName), Sighting{centre, size, now_, frame_});
    return std::nullopt;
  }
  Sighting& sighting = it->second;
  sighting.frame = frame_;
  // The centre is renewed on each look, so STEADY_PIXELS limits the movement between two looks,
  // not the total drift.
  sighting.centre = centre;
  // A button still growing restarts the wait. base stays at the size of the last restart, so slow
  // growth adds up until it passes the limit; shrinking restarts nothing.
  if (size > sighting.base * GROWTH) {
    sighting.base = size;
    sighting.since = now_;
  }
  return now_ - sighting.since >= REACTION_SECONDS ? point : std::nullopt;
}

std::string ScreenReader::LabelOf(const engine::Button& button) {
  // A child called Label decides the result even when it carries no text, which then gives an
  // empty string; other children are searched only when there is no such child.
  const engine::SceneObject* label = button.gameObject.FindChild("Label");
  const engine::Text* text =
      label ? label->GetComponent<engine::Text>() : button.gameObject.GetComponentInChildren<engine::Text>();
  return text ? text->text : std::string();
}

bool ScreenReader::IsOverButton(engine::Vec2 screenPoint) const {
  const engine::EventSystem* events = world_.FindService<engine::EventSystem>();
  // Any handler at the point counts, and without an event system the answer is false.
  return events && events->HandlerAt(screenPoint) != nullptr;
}

std::vector<std::string> ScreenReader::TappableButtons() const {
  std::vector<std::string> names;
  for (const auto& top : world_.Roots()) {
    if (!top->ActiveSelf() || top->IsDestroyed()) continue;
    VisitShown(*top, [&](const engine::SceneObject& object) {
      // Uses TapPoint rather than ReadyTapPoint, so listing the buttons leaves the sightings
      // untouched.
      if (const engine::Button* button = object.GetComponent<engine::Button>(); button && TapPoint(*button))
        names.push_back(object.name);
    });
  }
  return names;
}

engine::Camera* ScreenReader::MainCamera() const { return engine::Camera::Main(world_); }

std::optional<engine::Vec2> ScreenReader::ToScreen(engine::Vec3 world) const {
  const engine::Camera* camera = MainCamera();
  if (!camera) return std::nullopt;
  const engine::Vec3 point = camera->WorldToScreenPoint(world);
  // A point at or behind the near plane has no usable place on the screen. One in front may still
  // fall outside the edges, which callers check with IsOnScreen.
  if (point.z <= camera->nearClipPlane) return std::nullopt;
  return engine::Vec2(point);
}

engine::Vec2 ScreenReader::ScreenSize() const {
  return engine::Vec2(static_cast<float>(world_.input.screenWidth), static_cast<float>(world_.input.screenHeight));
}

// The limits themselves count as inside: with a margin of 1 on a screen 100 pixels wide, x from 1
// to 99 passes.
bool ScreenReader::IsOnScreen(engine::Vec2 point, float margin) const {
  const engine::Vec2 size = ScreenSize();
  return point.x >= margin && point.y >= margin && point.x <= size.x - margin && point.y <= size.y - margin;
}

}  // namespace app

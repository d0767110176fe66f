#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {
class Button;
class Camera;
class SceneObject;
}  // namespace engine

namespace app {

// What a player sees on the screen: the elements shown, the buttons that would take a tap and where,
// and world points as they appear through the main camera. It only reads the scene.
class ScreenReader {
 public:
  static constexpr float REACTION_SECONDS = 0.3f;  // a button must sit still this long before it is tapped
  static constexpr float GROWTH = 1.15f;           // more than a pulse swells a button

  explicit ScreenReader(engine::World& world) : world_(world) {}

  // Call once a frame before asking, with the bot's clock.
  void BeginFrame(float now);

  // The object with that name shown on screen (active in the hierarchy), searched below `root` when given.
  engine::SceneObject* FindShown(std::string_view name, const engine::SceneObject* root = nullptr) const;
  bool IsShown(std::string_view name) const { return FindShown(name) != nullptr; }

  // Where a tap reaches the button: shown, visible, interactable and not covered at that point.
  std::optional<engine::Vec2> TapPoint(const engine::Button& button) const;
  std::optional<engine::Vec2> TapPoint(std::string_view buttonName, const engine::SceneObject* root = nullptr) const;
  // The tap point once the button has stayed put for the reaction time.
  std::optional<engine::Vec2> ReadyTapPoint(std::string_view buttonName, const engine::SceneObject* root = nullptr);

  // The text of a button's label, empty without one.
  static std::string LabelOf(const engine::Button& button);
  // Whether a tap at the point would land on some button (used to keep random taps off them).
  bool IsOverButton(engine::Vec2 screenPoint) const;
  // The names of every button a tap would reach now, for reports.
  std::vector<std::string> TappableButtons() const;

  engine::Camera* MainCamera() const;
  // The pixel where a world point shows, or nothing when it is behind the camera.
  std::optional<engine::Vec2> ToScreen(engine::Vec3 world) const;
  engine::Vec2 ScreenSize() const;
  bool IsOnScreen(engine::Vec2 point, float margin = 0.0f) const;

 private:
  struct Sighting {
    engine::Vec2 centre;
    float base;  // the size when `since` was set: a button still growing past it is still popping in
    float since;
    long frame;
  };

  engine::World& world_;
  float now_ = 0.0f;
  long frame_ = 0;
  std::map<std::string, Sighting, std::less<>> sightings_;
};

}  // namespace app

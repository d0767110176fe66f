#pragma once
#include <optional>

#include "app/autoplay/ScreenReader.h"
#include "engine/math/Math.h"

namespace app {

// A straight drag on the screen.
struct Stroke {
  engine::Vec2 from{0.0f};
  engine::Vec2 to{0.0f};
};

// Turns a drag between two world points into screen points a finger can reach.
class StrokePlanner {
 public:
  static constexpr float EDGE_MARGIN = 4.0f;  // pixels kept from the screen's edges

  // Nothing when the start is not on the screen; an end off the screen is pulled back along the
  // stroke to the edge, so the stroke does what it can and the next one carries on.
  static std::optional<Stroke> Plan(const ScreenReader& screen, engine::Vec3 from, engine::Vec3 to);
  // The same on screen points.
  static std::optional<Stroke> Fit(engine::Vec2 screenSize, engine::Vec2 from, engine::Vec2 to);
};

}  // namespace app

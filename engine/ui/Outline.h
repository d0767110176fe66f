#pragma once
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// Draws the graphics of its object with an outline: four copies in `effectColor` moved by
// ±effectDistance (canvas units) beneath them. Texts pass it to the renderer instead.
class Outline : public Component {
 public:
  Outline();
  ~Outline() override;

  Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  Vec2 effectDistance{1.0f, -1.0f};
};

}  // namespace engine

#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

// A laid-out text of the user interface, in screen pixels; the renderer draws each line's glyphs
// from its baseline origin along the text's rotation.
struct UiText {
  struct Line {
    std::string text;
    Vec2 origin{0.0f};  // left end of the baseline
    float width = 0.0f;
  };

  std::string text;
  std::vector<Line> lines;
  std::array<Vec2, 4> corners{};  // the element's rectangle
  float fontSize = 0.0f;          // pixels
  float rotation = 0.0f;          // degrees, counter-clockwise
  Color color{1.0f};
  ETextAlignment alignment = ETextAlignment::MiddleCenter;
  bool bold = false;
  bool outline = false;
  Color outlineColor{0.0f};
  Vec2 outlineDistance{0.0f};  // pixels
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

// Breaks text into lines inside a rectangle and places each line's baseline by the alignment.
// Lines break at '\n' and, when wrapping, between words; a word longer than the width keeps its
// own line rather than being split.
class TextLayout {
 public:
  struct Line {
    std::string text;
    Vec2 origin{0.0f};  // left end of the baseline, in the rectangle's space
    float width = 0.0f;
  };

  static std::vector<Line> LayOut(std::string_view text, float fontSize, bool bold, ETextAlignment alignment,
                                  const Rect& rect, bool wrap, const ITextMeasurer& measurer);
};

}  // namespace engine

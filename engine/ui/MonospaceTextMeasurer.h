#pragma once
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/Utf8.h"

namespace engine {

// Every character as wide as an average glyph of a bold sans font; good enough to lay out text
// without a font loaded.
class MonospaceTextMeasurer final : public ITextMeasurer {
 public:
  static constexpr float ADVANCE = 0.6f;  // of the font size
  static constexpr float BOLD_ADVANCE = 0.65f;

  float MeasureWidth(std::string_view text, float fontSize, bool bold) const override {
    return static_cast<float>(Utf8Length(text)) * fontSize * (bold ? BOLD_ADVANCE : ADVANCE);
  }
};

}  // namespace engine

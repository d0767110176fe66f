#pragma once
#include <string_view>

namespace engine {

// How wide text is at a font size, so layout can wrap and align it. The platform's font code
// implements it; MonospaceTextMeasurer stands in when there is no font (headless, tests).
class ITextMeasurer {
 public:
  struct Metrics {
    float ascent = 0.0f;      // baseline to the top of tall glyphs
    float descent = 0.0f;     // baseline to the bottom of descenders, positive
    float lineHeight = 0.0f;  // baseline to baseline
  };

  virtual ~ITextMeasurer() = default;
  virtual float MeasureWidth(std::string_view text, float fontSize, bool bold) const = 0;
  virtual Metrics GetMetrics(float fontSize, bool /*bold*/) const {
    return Metrics{0.8f * fontSize, 0.2f * fontSize, 1.2f * fontSize};
  }
};

}  // namespace engine

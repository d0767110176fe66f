#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/ITextMeasurer.h"

namespace platform {

// A TrueType font baked once into a glyph atlas (coverage in the red channel) with stb_truetype.
class GlFont : public engine::ITextMeasurer {
 public:
  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen, in atlas pixels, y up
    float u0, v0, u1, v1;
    float advance;
  };

  // Throws with the path when the font cannot be read.
  explicit GlFont(const std::string& path);
  float MeasureWidth(std::string_view text, float fontSize, bool bold) const override;
  Metrics GetMetrics(float fontSize, bool bold) const override;
  const Glyph& GetGlyph(unsigned codepoint) const;
  float Scale(float fontSize) const { return fontSize / BAKE_SIZE; }
  const std::shared_ptr<engine::Texture>& Atlas() const { return atlas_; }

  // Calls f with each code point of UTF-8 text; malformed bytes come out as '?'.
  template <class F>
  static void ForEachCodepoint(std::string_view text, F&& f) {
    for (size_t i = 0; i < text.size();) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
      if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
        f('?');
        ++i;
        continue;
      }
      unsigned cp = extra == 0 ? c : (c & (0x3Fu >> extra));
      for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3Fu);
      f(cp);
      i += static_cast<size_t>(extra) + 1;
    }
  }

  static constexpr float BAKE_SIZE = 64.0f;
  static constexpr unsigned FIRST = 32, LAST = 255;

 private:
  std::shared_ptr<engine::Texture> atlas_;
  std::vector<Glyph> glyphs_;
  float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 0.0f;  // in bake pixels / BAKE_SIZE
};

}  // namespace platform

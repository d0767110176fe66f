/*
 * Bakes the characters 32 to 255 of a font into one texture at a fixed size, then answers glyph
 * and measuring queries from the stored results. The constructor does all the work with the font
 * file; afterwards only the atlas, the glyph list and three line metrics remain. Sizes are scaled
 * from the baked values on request.
 */
#include "platform/gl/GlFont.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace platform {

namespace {
constexpr int kAtlas = 1024;
}

GlFont::GlFont(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("font not found: " + path);
  // stbtt_fontinfo keeps a pointer into these bytes, so they must outlive the last use of info,
  // the metrics calls below.
  const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    throw std::runtime_error("not a font: " + path);

  std::vector<unsigned char> coverage(kAtlas * kAtlas);
  std::vector<stbtt_packedchar> packed(LAST - FIRST + 1);
  stbtt_pack_context pc;
  // Stride 0 means tightly packed rows, and the 2 pixels of padding keep filtering from bleeding
  // between neighbouring glyphs.
  stbtt_PackBegin(&pc, coverage.data(), kAtlas, kAtlas, 0, 2, nullptr);
  stbtt_PackSetOversampling(&pc, 2, 2);
  stbtt_PackFontRange(&pc, ttf.data(), 0, BAKE_SIZE, static_cast<int>(FIRST), static_cast<int>(packed.size()),
                      packed.data());
  stbtt_PackEnd(&pc);

  atlas_ = std::make_shared<engine::Texture>(kAtlas, kAtlas, engine::Color(0.0f));
  atlas_->name = "font atlas";
  for (int y = 0; y < kAtlas; ++y)
    for (int x = 0; x < kAtlas; ++x) {
      // The texture's row 0 is v = 0; keep the atlas upright by flipping rows.
      std::uint8_t* p = atlas_->At(x, kAtlas - 1 - y);
      // Coverage goes into all four channels, alpha included.
      p[0] = p[1] = p[2] = p[3] = coverage[static_cast<size_t>(y) * kAtlas + x];
    }
  atlas_->MarkChanged();

  for (unsigned c = FIRST; c <= LAST; ++c) {
    float px = 0.0f, py = 0.0f;
    stbtt_aligned_quad q;
    stbtt_GetPackedQuad(packed.data(), kAtlas, kAtlas, static_cast<int>(c - FIRST), &px, &py, &q, 0);
    // stb_truetype counts y downwards, so signs and ends swap: y0 = -40, y1 = 5 becomes -5 to 40.
    // The v values flip the same way to match the flipped rows. px started at 0, so it now holds
    // the advance.
    glyphs_.push_back(Glyph{q.x0, -q.y1, q.x1, -q.y0, q.s0, 1.0f - q.t1, q.s1, 1.0f - q.t0, px});
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, BAKE_SIZE);
  ascent_ = static_cast<float>(ascent) * scale / BAKE_SIZE;
  // stb_truetype gives the descent as negative below the baseline; it is stored positive. With
  // ascent 1800 and descent -600, the stored fractions are 0.75 and 0.25.
  descent_ = static_cast<float>(-descent) * scale / BAKE_SIZE;
  lineGap_ = static_cast<float>(gap) * scale / BAKE_SIZE;
}

const GlFont::Glyph& GlFont::GetGlyph(unsigned codepoint) const {
  // '?' is itself in the baked range, so the index below stays valid for every code point.
  if (codepoint < FIRST || codepoint > LAST) codepoint = '?';
  return glyphs_[codepoint - FIRST];
}

float GlFont::MeasureWidth(std::string_view text, float fontSize, bool) const {
  float w = 0.0f;
  ForEachCodepoint(text, [&](unsigned c) { w += GetGlyph(c).advance; });
  // Advances are in bake pixels: at font size 32 the sum is halved. Kerning is not added, and bold
  // text measures the same as regular.
  return w * Scale(fontSize);
}

engine::ITextMeasurer::Metrics GlFont::GetMetrics(float fontSize, bool) const {
  return Metrics{ascent_ * fontSize, descent_ * fontSize, (ascent_ + descent_ + lineGap_) * fontSize};
}

}  // namespace platform
